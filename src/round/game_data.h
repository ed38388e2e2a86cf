// The round's tuning constants and the kinematic state of the current run:
// where the two bagels stand, the swing's base angle and offset, the swing's
// time unit, the score and the camera's focus. Owned by GameController,
// reset at the start of every run. Single precision throughout, in the order
// the formulas are written, so swings time out the same on every machine.
#pragma once

#include "platform/math.h"

class GameData {
public:
    static constexpr int REWARD_AMOUNT = 100;
    static constexpr float RADIUS_RANGE = 10.0f;
    static constexpr float BAGEL_Y_POS = 1.5f;
    static constexpr float SWING_TIME_BASE = 0.2125f;
    static constexpr float SWING_ROTATION_AMOUNT = 0.7853982f;  // pi / 4
    static constexpr int GLASS_COUNT = 10;

private:
    float TIME_FORMULA_BASE = 0;
    float TIME_FORMULA_RATIO = 0;
    float ROUND = 0;

public:
    int SCORE = 0;
    simit::Vector3 posSimitWaiting{0, 0, 0};
    simit::Vector3 posSimitMoving{0, 0, 0};
    float directionRadian = 0;
    float directionDelta = 0;
    float timeAction = 0;
    float elapsedTime = 0;
    simit::Vector3 posKarper{0, 0, 0};
    simit::Vector3 posCameraFocus{0, 0, 0};
    simit::Vector3 posCameraPos{0, 0, 0};
    int indexActiveSimit = 0;

    GameData();
    int indexInactiveSimit() const { return 1 - indexActiveSimit; }
    float round() const { return ROUND; }

    // Puts the run back to its start; keeps the active slot, the time unit and the swing offset.
    void ResetParameters();
    // The base angle: the direction of the moving bagel's base point seen from the waiting one.
    void UpdateBaseDirection();
    // Next swing: ROUND grows by one and the time unit shrinks toward 0.35 of the base.
    void UpdateTimeAction();
    // The point of angle `angle` (radians from +z toward +x) on the swing circle.
    simit::Vector3 CirclePoint(float angle) const;
};
