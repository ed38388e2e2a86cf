/*
 * Keeps the numbers of a run and works out the swing from them: the direction between the bagels,
 * the time a swing takes and the points on the circle around the waiting bagel.
 */
#include "round/game_data.h"

#include <cmath>

#include "platform/portable_math.h"

GameData::GameData() {
    TIME_FORMULA_BASE = 20.0f;
    TIME_FORMULA_RATIO = 0.35f;
    ROUND = -1.0f;
    ResetParameters();
}

void GameData::ResetParameters() {
    posSimitWaiting = {0, BAGEL_Y_POS, 0};
    posSimitMoving = {0, BAGEL_Y_POS, RADIUS_RANGE};
    directionRadian = 0;
    posCameraFocus = {0, BAGEL_Y_POS, 0};
    ROUND = -1.0f;
    SCORE = 0;
}

void GameData::UpdateBaseDirection() {
    directionRadian =
        simit::portable::atan2(posSimitMoving.x - posSimitWaiting.x, posSimitMoving.z - posSimitWaiting.z);
}

void GameData::UpdateTimeAction() {
    ROUND = ROUND + 1.0f;
    // ROUND is 0 on the first swing, giving a factor of 1; at 20 it is 0.35 + 0.325 = 0.675, and
    // it falls towards 0.35.
    const float part = ((1.0f - TIME_FORMULA_RATIO) * TIME_FORMULA_BASE) / (TIME_FORMULA_BASE + ROUND);
    timeAction = SWING_TIME_BASE * (TIME_FORMULA_RATIO + part);
}

simit::Vector3 GameData::CirclePoint(float angle) const {
    float s = 0, c = 1;
    simit::portable::sincos(angle, s, c);
    // Angle 0 points along +z, matching the x-before-z order of atan2 in UpdateBaseDirection.
    return {posSimitWaiting.x + RADIUS_RANGE * s, posSimitWaiting.y, posSimitWaiting.z + RADIUS_RANGE * c};
}
