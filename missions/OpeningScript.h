#pragma once
// The staged openings of the story missions, written as tables: each opening is
// a list of steps (actions on the director's actors, then a wait in scaled
// seconds) ending in the hand-over to the mission card. The level director
// plays them as timed sequences; the content check reads the same tables to
// know which actors, sounds and components an opening needs.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace hc::opening {

// The director's actor and effect references an opening can address.
enum class Actor { enemy1, enemy2, enemy3, enemy4, citizen, citizen2, dust, flameBallKY };
// The director's sound clips.
enum class Sound { hitsound, punchsound, gunsound, shipsound, flamesound, explodesound };

enum class Op {
    Show,            // activate the actor
    Hide,            // deactivate the actor
    PlayState,       // animator: play a state
    PlayClip,        // clip player: play a clip
    CrossFade,       // clip player: cross-fade to a clip
    WalkerOn,        // enable the route walker CharterScript
    WalkerOff,       // disable it
    WalkerSpeed,     // set the CharterScript speed
    ShipWalkerOn,    // enable the back-and-forth walker charterscript2
    ShipWalkerOff,   // disable it
    PlaySound,       // play one of the director's clips once on the actor's sound source
    HideFirstChild,  // deactivate the actor's first child
    Destroy,         // remove the actor
    ClearCam1,       // ask the follow camera for its first view
};

struct Action {
    Op op = Op::Show;
    Actor actor = Actor::enemy1;
    std::string name;  // state or clip name
    Sound sound = Sound::hitsound;
    float value = 0;  // walker speed
};

struct Step {
    std::vector<Action> actions;
    float wait = 0;  // scaled seconds after the actions; 0 is the next frame
};

struct Script {
    std::string name;         // the sequence name, "lvlstart001" ...
    std::vector<Step> steps;  // every step before the hand-over
    std::vector<Actor> handOverHides;
    bool hidesFirst = false;  // the hand-over hides before switching the camera and showing the card
};

// Every opening, in sequence-name order.
[[nodiscard]] const std::vector<Script>& scripts();
// The opening named `name`, or null.
[[nodiscard]] const Script* scriptNamed(std::string_view name);

// The field name of an actor or sound on the director ("enemy1", "hitsound").
[[nodiscard]] const char* fieldName(Actor a);
[[nodiscard]] const char* fieldName(Sound s);

}  // namespace hc::opening
