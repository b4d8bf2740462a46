/*
 * Holds the opening cutscenes as plain data and performs none of them. Small builder functions
 * make actions, and each scene's function groups them into steps, every step pairing a list of
 * actions with a timing value and every script ending in a list of actors. The scripts are built
 * together on first use and then shared, either as the whole table or by name. The fieldName
 * functions turn actor and sound values into text.
 */
#include "missions/OpeningScript.h"

#include <utility>

namespace hc::opening {

namespace {

using A = Actor;
using S = Sound;

// Sets all five members whatever the operation, so unused ones hold defaults: show(A::dust)
// carries an empty name, hitsound and 0. The sound therefore means something only in a PlaySound
// action, and walkerSpeed passes hitsound merely to reach the last argument.
Action act(Op op, A a, std::string name = {}, S s = S::hitsound, float value = 0) {
    Action x;
    x.op = op;
    x.actor = a;
    x.name = std::move(name);
    x.sound = s;
    x.value = value;
    return x;
}
Action show(A a) { return act(Op::Show, a); }
Action hide(A a) { return act(Op::Hide, a); }
// state, clip and fade are separate operations, and the right one depends on how the scene's
// figure is animated: citizen2 takes states in lvlstart004 but clips in lvlstart005.
Action state(A a, std::string s) { return act(Op::PlayState, a, std::move(s)); }
Action clip(A a, std::string c) { return act(Op::PlayClip, a, std::move(c)); }
Action fade(A a, std::string c) { return act(Op::CrossFade, a, std::move(c)); }
Action walkerOn(A a) { return act(Op::WalkerOn, a); }
Action walkerOff(A a) { return act(Op::WalkerOff, a); }
Action walkerSpeed(A a, float speed) { return act(Op::WalkerSpeed, a, {}, S::hitsound, speed); }
Action shipOn(A a) { return act(Op::ShipWalkerOn, a); }
Action shipOff(A a) { return act(Op::ShipWalkerOff, a); }
Action sound(A a, S s) { return act(Op::PlaySound, a, {}, s); }
Action hideFirstChild(A a) { return act(Op::HideFirstChild, a); }
Action destroy(A a) { return act(Op::Destroy, a); }
// The enemy1 here only fills the actor argument that act requires.
Action cam1() { return act(Op::ClearCam1, A::enemy1); }

// Copied when the scripts are first built, so scripts() must not be called from another file's
// static initialiser, which could run before this vector exists.
const std::vector<Actor> kEnemiesAndCitizens = {A::enemy1, A::enemy2, A::enemy3, A::enemy4, A::citizen, A::citizen2};

// Scene indices 3: a citizen is beaten down while the other runs.
Script street() {
    // citizen2's walker stops before the blows, so the figure is struck standing. citizen only
    // gets a new speed; nothing here switches that walker on.
    return {"lvlstart001",
            {{{show(A::citizen), show(A::citizen2)}, 4.1f},
             {{state(A::enemy1, "attack"), walkerOff(A::citizen2), fade(A::citizen2, "hit"),
               sound(A::citizen2, S::punchsound), walkerSpeed(A::citizen, 5), fade(A::citizen, "run")},
              1},
             {{fade(A::citizen2, "death"), sound(A::citizen2, S::punchsound)}, 1},
             {{state(A::enemy1, "run"), walkerOn(A::enemy1)}, 3}},
            kEnemiesAndCitizens};
}

// Scene index 4: alien ships land, a fireball kills a citizen.
Script ships() {
    // Only the first child of each ship is hidden, not the ship itself: enemy1 is still needed as
    // the source of the later flame and hit sounds. The fireball is destroyed in the last step,
    // after which no action may name it.
    return {"lvlstart002",
            {{{}, 0.1f},
             {{}, 0.5f},
             {{clip(A::citizen, "idle"), clip(A::citizen2, "idle"), shipOn(A::enemy1), sound(A::enemy1, S::shipsound),
               shipOn(A::enemy2), show(A::dust)},
              3},
             {{shipOff(A::enemy1), shipOff(A::enemy2), hideFirstChild(A::enemy1), hideFirstChild(A::enemy2),
               hide(A::dust), cam1(), show(A::enemy3), state(A::enemy3, "idle")},
              1.5f},
             {{show(A::flameBallKY)}, 1},
             {{state(A::enemy3, "attack"), sound(A::enemy1, S::flamesound), walkerOn(A::flameBallKY)}, 1},
             {{walkerOff(A::flameBallKY), destroy(A::flameBallKY), fade(A::citizen, "death"),
               sound(A::enemy1, S::hitsound)},
              2}},
            {A::enemy1, A::enemy2, A::enemy3, A::citizen, A::citizen2}};
}

// Scene index 5: two attackers strike two seated victims.
Script seated() {
    // This pair of sounds is heard four times: within strike, twice alone, and at the start of
    // last.
    const std::vector<Action> blows = {sound(A::enemy1, S::hitsound), sound(A::enemy2, S::hitsound)};
    std::vector<Action> last = blows;
    last.push_back(fade(A::enemy1, "death"));
    last.push_back(fade(A::enemy2, "death"));
    std::vector<Action> strike = {walkerOff(A::enemy3),      walkerOff(A::enemy4),   fade(A::enemy3, "attack"),
                                  fade(A::enemy4, "attack"), fade(A::enemy1, "hit"), fade(A::enemy2, "hit")};
    strike.insert(strike.end(), blows.begin(), blows.end());
    // Actor names are slots, not roles: here enemy1 and enemy2 are the victims and enemy3 and
    // enemy4 the attackers.
    return {"lvlstart003",
            {{{}, 1},
             {{clip(A::enemy1, "idle"), clip(A::enemy2, "sit"), walkerOn(A::enemy3), walkerOn(A::enemy4)}, 5.7f},
             {strike, 0.3f},
             {blows, 0.3f},
             {blows, 0.5f},
             {last, 2}},
            {A::enemy1, A::enemy2, A::enemy3, A::enemy4}};
}

// Scene indices 6 and 7: two attackers shoot two citizens. In scene 7 the
// second citizen is clip-animated and both victims take "hit".
Script shooting(bool clipVictims) {
    // Only citizen2 differs between the two scenes, so its "idle" and "death" go through this
    // choice.
    auto victim2 = [&](const char* name) { return clipVictims ? clip(A::citizen2, name) : state(A::citizen2, name); };
    const std::vector<Action> shots = {sound(A::citizen, S::hitsound), sound(A::citizen2, S::gunsound)};
    std::vector<Action> hit = {state(A::enemy1, "attack"), state(A::enemy2, "attack"), walkerOff(A::enemy1),
                               walkerOff(A::enemy2), cam1()};
    if (clipVictims) {
        hit.push_back(fade(A::citizen, "hit"));
        hit.push_back(fade(A::citizen2, "hit"));
    } else {
        hit.push_back(fade(A::citizen, "react"));
        hit.push_back(state(A::citizen2, "react"));
    }
    // The dust comes up with the first of three volleys and is hidden in the step of the third.
    std::vector<Action> first = {show(A::dust)};
    first.insert(first.end(), shots.begin(), shots.end());
    std::vector<Action> last = shots;
    // Elements of a braced list are const, so `a` is a copy that can then be moved into the
    // vector.
    for (Action a :
         {fade(A::citizen, "death"), sound(A::citizen, S::hitsound), victim2("death"), sound(A::citizen2, S::hitsound),
          hide(A::dust), state(A::enemy1, "run"), state(A::enemy2, "walk"), walkerOn(A::enemy1), walkerOn(A::enemy2)})
        last.push_back(std::move(a));
    return {clipVictims ? "lvlstart005" : "lvlstart004",
            {{{}, 0.1f},
             {{}, 0.5f},
             {{clip(A::citizen, "idle"), victim2("idle"), walkerOn(A::enemy1), walkerOn(A::enemy2),
               state(A::enemy1, "run"), state(A::enemy2, "walk")},
              4.7f},
             {hit, 0.5f},
             {first, 0.4f},
             {shots, 0.6f},
             {last, 2}},
            {A::enemy1, A::enemy2, A::citizen, A::citizen2}};
}

// Scene index 8: a kidnapping, one citizen shot.
Script kidnapping() {
    // Three gunshots play on citizen2, with the dust shown at the first and hidden at the third.
    // In the last step enemy2's walker goes off with enemy1's and then on again; swapping those
    // two would leave it standing.
    return {
        "lvlstart006",
        {{{}, 0.1f},
         {{}, 0.5f},
         {{clip(A::citizen, "idle"), clip(A::citizen2, "idle"), walkerOn(A::enemy2), state(A::enemy2, "walk"),
           state(A::enemy1, "attack")},
          4.9f},
         {{cam1()}, 0.9f},
         {{state(A::enemy2, "attack"), show(A::dust), clip(A::citizen2, "hit"), sound(A::citizen2, S::gunsound)}, 0.4f},
         {{sound(A::citizen2, S::gunsound)}, 0.6f},
         {{sound(A::citizen2, S::gunsound), hide(A::dust), walkerOff(A::enemy1), walkerOff(A::enemy2),
           clip(A::citizen2, "death"), state(A::enemy2, "walk"), walkerOn(A::enemy2)},
          2}},
        {A::enemy1, A::enemy2, A::citizen, A::citizen2}};
}

// Scene index 9: an alien fireball explodes among citizens.
Script fireball() {
    // A named variable is needed because hidesFirst is set after the braces; no other script sets
    // it. Its actor list is also the only one holding dust and flameBallKY.
    Script s{"lvlstart007",
             {{{}, 0},
              {{show(A::flameBallKY)}, 1.5f},
              {{state(A::enemy1, "punch"), walkerOn(A::flameBallKY), sound(A::enemy4, S::flamesound)}, 2},
              {{sound(A::enemy4, S::explodesound), show(A::citizen), show(A::citizen2), show(A::dust)}, 2}},
             {A::enemy1, A::enemy4, A::citizen, A::citizen2, A::dust, A::flameBallKY}};
    s.hidesFirst = true;
    return s;
}

// Scene index 10: a fireball thrown by the citizen kills four attackers.
Script thrown() {
    // enemy4 is the source of both the flame and the explosion sounds before falling in the next
    // step. The fireball is stopped first and destroyed only at the end.
    return {"lvlstart008",
            {{{}, 0.01f},
             {{show(A::flameBallKY)}, 1},
             {{state(A::citizen, "punch"), walkerOn(A::flameBallKY), sound(A::enemy4, S::flamesound)}, 1},
             {{walkerOff(A::flameBallKY), sound(A::enemy4, S::explodesound), clip(A::enemy2, "death"),
               sound(A::enemy3, S::hitsound), clip(A::enemy3, "death")},
              0.5f},
             {{sound(A::enemy2, S::hitsound), state(A::enemy4, "death"), sound(A::enemy1, S::hitsound),
               clip(A::enemy1, "death")},
              0.5f},
             {{destroy(A::flameBallKY)}, 1}},
            {A::enemy1, A::enemy2, A::enemy3, A::enemy4, A::citizen}};
}

// Scene index 11: a zombie kills a citizen, another feeds.
Script zombies() {
    // enemy1 walks on through the kill and stops only in the last step to feed, while enemy2 halts
    // to attack and then walks again. The step values add up to 16.7, the longest script here.
    return {"lvlstart009",
            {{{}, 0.5f},
             {{clip(A::citizen, "idle"), walkerOn(A::enemy1), walkerOn(A::enemy2), clip(A::enemy2, "walk")}, 4.7f},
             {{clip(A::enemy2, "attack"), walkerOff(A::enemy2), clip(A::citizen, "hit")}, 2.5f},
             {{clip(A::citizen, "death"), fade(A::enemy2, "walk"), walkerOn(A::enemy2)}, 5},
             {{walkerOff(A::enemy1), fade(A::enemy1, "eat")}, 4}},
            {A::enemy1, A::enemy2, A::citizen}};
}

// Scene index 12: a zombie stops to feed.
Script feeding() {
    // From ten on the names keep both zeros, "lvlstart0010" rather than "lvlstart010".
    return {"lvlstart0010", {{{}, 6}, {{cam1(), walkerOff(A::enemy1), fade(A::enemy1, "eat")}, 4}}, {A::enemy1}};
}

// Scene index 13: gangsters gun down two citizens, one gangster falls.
Script gangsters() {
    // Each shot pairs a gun sound on the shooter with a hit sound on the one struck: enemy1 and
    // citizen, enemy2 and citizen2, then enemy1 and enemy3.
    return {"lvlstart0011",
            {{{}, 0},
             {{state(A::enemy1, "walk"), state(A::enemy2, "walk"), state(A::enemy3, "run")}, 3},
             {{show(A::dust), show(A::flameBallKY), fade(A::citizen, "death"), sound(A::enemy1, S::gunsound),
               sound(A::citizen, S::hitsound)},
              1},
             {{sound(A::enemy2, S::gunsound), sound(A::citizen2, S::hitsound), fade(A::citizen2, "death"),
               hide(A::dust), hide(A::flameBallKY)},
              2},
             {{show(A::dust), show(A::flameBallKY), walkerOff(A::enemy1), walkerOff(A::enemy2), walkerOff(A::enemy3),
               sound(A::enemy1, S::gunsound), sound(A::enemy3, S::hitsound)},
              0},
             {{state(A::enemy3, "death"), state(A::enemy1, "attack"), state(A::enemy2, "attack"), hide(A::dust),
               hide(A::flameBallKY)},
              3}},
            {A::enemy1, A::enemy2, A::enemy3, A::citizen, A::citizen2}};
}

// Scene index 14: two attackers chase and beat two citizens.
Script chase() {
    // Walkers stop in pairs, enemy1 with citizen2 and then enemy2 with citizen, so each victim is
    // beaten standing. Only the attackers' walkers are switched on again.
    return {"lvlstart0012",
            {{{}, 0},
             {{walkerOn(A::enemy1), walkerOn(A::enemy2), walkerOn(A::citizen), walkerOn(A::citizen2),
               state(A::enemy1, "run"), state(A::enemy2, "run"), state(A::citizen, "run"), clip(A::citizen2, "run")},
              2},
             {{walkerOff(A::citizen2), walkerOff(A::enemy1), state(A::enemy1, "punch"), sound(A::enemy1, S::punchsound),
               fade(A::citizen2, "hit"), sound(A::citizen2, S::hitsound)},
              0.5f},
             {{walkerOff(A::enemy2), walkerOff(A::citizen), sound(A::enemy2, S::punchsound),
               state(A::enemy2, "attack2"), fade(A::citizen2, "death")},
              0.5f},
             {{sound(A::citizen, S::hitsound), state(A::citizen, "death")}, 2},
             {{state(A::enemy1, "run"), state(A::enemy2, "run"), walkerOn(A::enemy1), walkerOn(A::enemy2)}, 2}},
            {A::enemy1, A::enemy2, A::citizen, A::citizen2}};
}

// Scene indices 15 to 17: straight to the card.
Script direct() { return {"lvlstart0013", {{{}, 0.001f}}, {}}; }

}  // namespace

const std::vector<Script>& scripts() {
    // Built once, on the first call. The order follows the scene indices from 3, so feeding() at
    // position 9 belongs to scene 12; direct(), the last, serves 15 to 17.
    static const std::vector<Script> all = {street(),     ships(),    seated(), shooting(false), shooting(true),
                                            kidnapping(), fireball(), thrown(), zombies(),       feeding(),
                                            gangsters(),  chase(),    direct()};
    return all;
}

// The match is exact, and an unknown name gives null. The pointer leads into the shared table, so
// it stays valid as long as that table is never changed.
const Script* scriptNamed(std::string_view name) {
    for (const Script& s : scripts())
        if (s.name == name) return &s;
    return nullptr;
}

const char* fieldName(Actor a) {
    // With no default case, a compiler can warn when a new actor lacks its name; "?" is left for
    // values outside the list.
    switch (a) {
        case Actor::enemy1: return "enemy1";
        case Actor::enemy2: return "enemy2";
        case Actor::enemy3: return "enemy3";
        case Actor::enemy4: return "enemy4";
        case Actor::citizen: return "citizen";
        case Actor::citizen2: return "citizen2";
        case Actor::dust: return "dust";
        case Actor::flameBallKY: return "flameBallKY";
    }
    return "?";
}

const char* fieldName(Sound s) {
    switch (s) {
        case Sound::hitsound: return "hitsound";
        case Sound::punchsound: return "punchsound";
        case Sound::gunsound: return "gunsound";
        case Sound::shipsound: return "shipsound";
        case Sound::flamesound: return "flamesound";
        case Sound::explodesound: return "explodesound";
    }
    return "?";
}

}  // namespace hc::opening
