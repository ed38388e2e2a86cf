// One bagel: its trigger sphere that catches the treat, its ground shadow,
// its pooled trail of sesame crumbs, the look of its two roles and the leap,
// whose end it reports to the round controller.
#pragma once

#include <array>
#include <memory>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "progress/game_content.h"

class AgentSimit : public simit::Component {
public:
    std::shared_ptr<GameContent::DataGood> data;
    bool isActive = false;
    bool isRotating = false;

private:
    simit::Ref<AgentSimit> pair;

public:
    simit::Ref<simit::SpriteRenderer> shadow;
    static constexpr int SESAME_COUNT = 50;

private:
    int sesameIndex = 0;
    std::array<simit::Ref<simit::SpriteRenderer>, SESAME_COUNT> sesames;

public:
    void SetPair(AgentSimit& p) { pair = &p; }
    AgentSimit* Pair() const { return pair.get(); }
    void LoadData(std::shared_ptr<GameContent::DataGood> d) { data = std::move(d); }
    void Activate();
    void Deactivate();
    void StopAnimations();
    void StopLookingToPair() { isRotating = false; }
    void TriggerMove(simit::Vector3 target);
    void DestroyAndRemoveFromGame();

    // For tests and the bot.
    int nextSesameIndex() const { return sesameIndex; }
    simit::SpriteRenderer* sesame(int i) const { return sesames[static_cast<std::size_t>(i)].get(); }

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onTriggerEnter(simit::Collider& other) override;
};
