#pragma once
// The autoplay bot: reads the hazards ahead of the blob (what sizes each one lets through) and sets the
// size slider to pass the nearest one; it also starts each run from the waiting screen. Other policies
// play as a crowd of players would, without looking at the hazards: one fixed size, two sizes in turn,
// a random size now and then, or one size that switches whenever the blob stands still. `jellydash
// solve` plays them against every row. Lives on a scene-surviving object: it finds the current attempt
// through the game manager.
#include <random>
#include <string>
#include <vector>

#include "game/level_objects/level_gates.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class Engine;

// Who moves the slider, written as `bot` (`bot:REST`: resting at REST between hazards), `fixed:V`,
// `alternate:A,B,SECONDS`, `random:SECONDS` or `react:REST,TO,SECONDS`.
struct SizePolicy {
    enum class Kind { Bot, Fixed, Alternate, Random, React };
    Kind kind = Kind::Bot;
    float a = 0.f;        // fixed: the value; alternate: the first size; react and bot: the rest size
    float b = 0.f;        // alternate: the second size; react: the size it switches to
    float seconds = 0.f;  // alternate: each size's turn; random: how long a value holds; react: the wait

    // False with a message naming what is wrong; `out` is left alone then.
    static bool Parse(const std::string& text, SizePolicy& out, std::string& error);
    std::string Name() const;
    bool Crude() const { return kind != Kind::Bot; }
};

class SizeBot : public Component {
public:
    JD_COMPONENT(SizeBot)

    // Below 0 the bot reads the level; otherwise the slider stays at this value (the same as a fixed
    // policy).
    float fixedSize = -1.f;
    // The size it keeps where no hazard asks for one.
    float restSize = 0.35f;
    // How far ahead (world units) a hazard starts to count, and the wait on the waiting screen.
    float lookAhead = 30.f;
    float startAfter = 1.f;
    // Seconds the bot looks at a treasure offer before declining it.
    float treasureLook = 1.f;

    void Update() override;

    void SetPolicy(const SizePolicy& p, uint32_t seed = 1);
    const SizePolicy& policy() const { return policy_; }
    // Takes the slider from the policy while set (>= 0): the solver tries whether any size frees a
    // blob that stands still. Below 0 the policy has it again.
    float overrideSize = -1.f;

    // The slider value the bot wants at runner depth `z` for a blob of slider value `size`; restSize
    // when nothing ahead asks for a size. Public for tests and the solver's report.
    float Choose(float z, float size) const;
    const LevelGates& gates() const { return gates_; }

private:
    float PolicyValue(float runSeconds, float z);

    SizePolicy policy_;
    std::mt19937 rng_{1};
    Ref<GameObject> level_;
    LevelGates gates_;
    float waited_ = 0.f;
    float lookedAtOffer_ = 0.f;
    float frameRun_ = 0.f;  // how far the runner gets in one frame (or physics step, if longer)
    // Crude policies' own clock and memory, from the start of each run.
    double startedAt_ = -1.0;
    float randomValue_ = 0.f;
    long randomTurn_ = -1;
    float lastZ_ = 0.f;
    float stillFor_ = 0.f;
    float movingFor_ = 0.f;
    bool switched_ = false;
};

// The autoplay bot on a scene-surviving object of its own, as `--autoplay` starts it (fixedSize < 0: it
// reads the levels; else it holds the slider there).
SizeBot* AddAutoplay(Engine& engine, float fixedSize = -1.f);

}  // namespace jd
