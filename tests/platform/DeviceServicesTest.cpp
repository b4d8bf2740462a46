// Device (platform name, address checks), the native bridge (exit dialog,
// feedback mail), Random, Audio and SoundSource, in a real World.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "flow/NativePlugins.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/Audio.h"
#include "platform/services/Device.h"
#include "platform/services/NativeBridge.h"
#include "platform/services/SoundSource.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Drives the platform-facing services inside a World and checks them by what they record: the last
// opened address, the list of bridge calls, the list of plays and the quit request. An address
// must pass Device's checks before it is recorded, and a feedback mail travels from the bridge
// through percent-encoding to that same record. Starting a real process is off by default, and one
// test turns it on for a moment. The audio tests move time forward with frames(), and some tests
// build their own World because options are read at construction.
class DeviceTest : public WorldFixture {
protected:
    Device& device() { return world->service<Device>(); }
    NativeBridge& bridge() { return world->service<NativeBridge>(); }
};

// --- platform name ------------------------------------------------------------

TEST_F(DeviceTest, PlatformNameFollowsTheWorld) {
    EXPECT_EQ(device().platformName(), "desktop");
    EXPECT_FALSE(device().isAndroid());
    // Device and World show one shared setting: a change made through either is seen through the
    // other.
    device().setAndroid(true);
    EXPECT_TRUE(world->android());
    EXPECT_EQ(device().platformName(), "android");
    world->setAndroid(false);
    EXPECT_FALSE(device().isAndroid());
}

TEST(DeviceOptions, InitialPlatformComesFromTheOptions) {
    WorldOptions o;
    o.contentDir = HEROCITY_TEST_DIR "/content";
    o.android = true;
    World w(o);
    EXPECT_EQ(w.service<Device>().platformName(), "android");
}

TEST_F(DeviceTest, VibrationsAreCountedAndQuitReachesTheWorld) {
    device().vibrate();
    device().vibrate();
    EXPECT_EQ(device().vibrations(), 2);
    EXPECT_FALSE(world->quitRequested());
    // Quitting only leaves a request on the world, so the test goes on running and can read it.
    device().quit();
    EXPECT_TRUE(world->quitRequested());
}

// --- address checks -------------------------------------------------------------

struct UrlCase {
    const char* url;
    bool allowed;
};

TEST_F(DeviceTest, AddressTable) {
    const std::string nul("http://a\0b", 10);
    const UrlCase cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1&r=two#frag", true},
        {"HTTPS://Example.com:8080/", true},
        {"https://store.example.com/developer?id=Example+Studio", true},
        {"https://[::1]:443/x", true},
        {"mailto:feedback@example.com", true},
        {"mailto:a%40b.com?subject=Hi%20there&body=x", true},
        {"market://details?id=com.example.herocity", true},
        {"market://search?q=hero", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"data:text/html,<b>hi</b>", false},
        {"data:text/plain;base64,SGVsbG8=", false},
        {"http://a b", false},
        {"https://", false},
        {"https:///path", false},
        {"http:example.com", false},
        {"https://user:pw@example.com/", false},
        {"https://example.com/\nInjected: yes", false},
        {"https://example.com/\r\n", false},
        {"https://example.com/\t", false},
        {"https://exa\"mple.com", false},
        {"https://example.com/<script>", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%4", false},
        {"https://exämple.com", false},
        {"market://", false},
        {"mailto:", false},
        {"example", false},
        {"", false},
        {":nothing", false},
        {"-http://example.com", false},
        {"ftp://example.com", false},
    };
    for (const UrlCase& c : cases) {
        EXPECT_EQ(Device::allowedUrl(c.url), c.allowed) << c.url << " -> " << Device::urlProblem(c.url);
        // openUrl must give the same verdict as the static check; with launchForReal off, an
        // accepted address is only recorded.
        EXPECT_EQ(device().openUrl(c.url), c.allowed) << c.url;
    }
    EXPECT_FALSE(Device::allowedUrl(nul));
}

TEST_F(DeviceTest, RefusalIsLoggedWithAddressAndReasonAndNothingIsRecorded) {
    ASSERT_TRUE(device().openUrl("https://example.com/ok"));
    // Cleared after the accepted address, so the text read below comes from the refusal.
    gameLog().clear();
    EXPECT_FALSE(device().openUrl("javascript:alert(1)"));
    // A refusal leaves the earlier address in place instead of blanking it.
    EXPECT_EQ(device().lastOpened(), "https://example.com/ok");
    const std::string log = gameLog().sinceSceneLoad();
    EXPECT_NE(log.find("javascript:alert(1)"), std::string::npos) << log;
    EXPECT_NE(log.find("not allowed"), std::string::npos) << log;
    // A refused address with a line break cannot forge a second log line.
    gameLog().clear();
    EXPECT_FALSE(device().openUrl("https://x.com/\nDevice: opened evil"));
    // An ASSERT, because the next line reads the first entry.
    ASSERT_EQ(gameLog().lines().size(), 1u);
    EXPECT_NE(gameLog().lines()[0].find("\\x0A"), std::string::npos) << gameLog().lines()[0];
}

TEST_F(DeviceTest, HeadlessRecordsWithoutLaunching) {
    EXPECT_FALSE(device().launchForReal);
    EXPECT_EQ(device().lastOpened(), "");
    EXPECT_TRUE(device().openUrl("market://details?id=com.example.herocity"));
    EXPECT_EQ(device().lastOpened(), "market://details?id=com.example.herocity");
    EXPECT_EQ(device().opened().size(), 1u);
}

TEST_F(DeviceTest, LaunchHandsTheAddressToXdgOpenAsOneArgumentWithoutAShell) {
    // A stand-in xdg-open, first on PATH, writes its argument count and first argument to a file.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("herocity-xdg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The script writes args.tmp and then renames it to args.txt. The wait below looks only for
    // args.txt, so it cannot read a half-written file.
    const std::filesystem::path out = dir / "args.txt", tmp = dir / "args.tmp";
    {
        // The inner block closes the stream, so the script is complete on disk before anything
        // runs it.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\ncd \"" << dir.string() << "\"\nprintf '%s\\n' \"$#\" \"$1\" > \"" << tmp.string()
               << "\"\nmv \"" << tmp.string() << "\" \"" << out.string() << "\"\n";
    }
    // Without the execute permission the file could not be started as a program.
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied before setenv, which may change the text that getenv's pointer refers to. An unset
    // PATH becomes an empty string.
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
    device().launchForReal = true;

    // '`' is not a URI character: refused before anything starts.
    EXPECT_FALSE(device().openUrl("https://example.com/x=`id`"));
    // Even with real launching on, a refused address is not recorded.
    EXPECT_TRUE(device().opened().empty());
    // Shell syntax that is valid in a URI is harmless without a shell: it reaches xdg-open verbatim.
    const std::string url = "https://example.com/$(touch%20pwned);touch$IFS'pwned'&y=1";
    EXPECT_TRUE(device().openUrl(url));
    ::setenv("PATH", savedPath.c_str(), 1);
    device().launchForReal = false;
    // The script runs as a separate process, so its result has to be awaited: at most 500 steps of
    // 10 ms, about 5 seconds. If the file never appears, the reads below yield empty text and the
    // test fails instead of hanging.
    for (int k = 0; k < 500 && !std::filesystem::exists(out); ++k) ::usleep(10000);
    frames(1);  // reaps the finished process

    std::string count, arg;
    {
        std::ifstream in(out);
        std::getline(in, count);
        std::getline(in, arg);
    }
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    // Both the script's directory and the test's own working directory are checked, and this has
    // to happen before the directory is removed.
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned")) << "a shell ran the address";
    std::filesystem::remove_all(dir);
}

// --- native bridge --------------------------------------------------------------

TEST_F(DeviceTest, ExitDialogYesQuitsNoCloses) {
    const NativeObject dlg = bridge().callStatic(NativePlugins::kExitDialogClass, "instance");
    ASSERT_TRUE(dlg.valid());
    // Asking for the instance again gives the same handle, so there is one dialog object however
    // often it is requested.
    EXPECT_EQ(bridge().callStatic(NativePlugins::kExitDialogClass, "instance").handle, dlg.handle);
    EXPECT_FALSE(bridge().showExitDialog()) << "nothing to show before it is created";
    bridge().call(dlg, "CreateExitDialog");
    EXPECT_TRUE(bridge().exitDialogCreated());
    EXPECT_FALSE(bridge().exitDialogShown()) << "creating prepares the dialog, it does not pop up";
    EXPECT_TRUE(bridge().showExitDialog());
    EXPECT_TRUE(bridge().exitDialogShown());
    // Either answer closes the dialog; only yes also asks the world to quit.
    bridge().answerExitDialog(false);
    EXPECT_FALSE(bridge().exitDialogShown());
    EXPECT_FALSE(world->quitRequested());
    bridge().showExitDialog();
    bridge().answerExitDialog(true);
    EXPECT_FALSE(bridge().exitDialogShown());
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(DeviceTest, UnknownClassOrMethodIsLoggedAndRecorded) {
    gameLog().clear();
    EXPECT_FALSE(bridge().callStatic("com.example.Nope", "instance").valid());
    EXPECT_FALSE(bridge().callStatic(NativePlugins::kMailClass, "create").valid());
    const NativeObject mail = bridge().callStatic(NativePlugins::kMailClass, "instance");
    bridge().call(mail, "launchRockets", {"now"});
    // Four arguments is the right number for sendEmail, so the empty object is the only thing
    // wrong here. The next call has a valid object but two arguments.
    bridge().call(NativeObject{}, "sendEmail", {"a", "b", "c", "d"});
    bridge().call(mail, "sendEmail", {"too", "few"});
    // Refused calls are recorded too. The three callStatic calls and three call calls make six,
    // which puts "launchRockets" at index 3. All but the "instance" call fail, hence at least five
    // log lines.
    EXPECT_EQ(bridge().calls().size(), 6u);
    EXPECT_EQ(bridge().calls()[3].method, "launchRockets");
    EXPECT_EQ(bridge().calls()[3].args, (std::vector<std::string>{"now"}));
    EXPECT_GE(gameLog().lines().size(), 5u);
    // A refused mail is neither composed nor passed on to Device as an address.
    EXPECT_EQ(bridge().lastMail(), "");
    EXPECT_EQ(device().lastOpened(), "");
}

// Splits the query of a mailto address into decoded name -> value pairs.
std::multimap<std::string, std::string> query(const std::string& url) {
    // A multimap, so that a repeated parameter raises the count instead of vanishing behind the
    // first.
    std::multimap<std::string, std::string> out;
    const std::size_t q = url.find('?');
    if (q == std::string::npos) return out;
    std::string rest = url.substr(q + 1);
    EXPECT_EQ(rest.find('#'), std::string::npos) << "a fragment would cut the mail short";
    std::size_t start = 0;
    // With "a=1&b" (5 characters) the pairs start at 0 and 4, then start becomes 6 and the loop
    // ends. The "<=" also lets a trailing "&" yield an empty pair, so a stray separator shows up
    // in the size.
    while (start <= rest.size()) {
        std::size_t end = rest.find('&', start);
        if (end == std::string::npos) end = rest.size();
        const std::string pair = rest.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        // Splitting comes before decoding, so a "%26" or "%3D" inside a value turns into "&" or
        // "=" only once it can no longer divide anything. Without a "=", eq is npos and the whole
        // pair becomes the name.
        out.emplace(NativeBridge::percentDecode(pair.substr(0, eq)),
                    eq == std::string::npos ? "" : NativeBridge::percentDecode(pair.substr(eq + 1)));
        start = end + 1;
    }
    return out;
}

TEST_F(DeviceTest, FeedbackMailIsEncodedAndRoundTrips) {
    // Holds characters with a meaning in URLs, along with spaces and two-byte UTF-8 letters. A "&"
    // or "#" left unencoded would change what query() finds.
    const std::string subject = "Hero City: 100% fun & more? #1 \xC3\xA9t\xC3\xA9 / a=b";
    const NativeObject mail = bridge().callStatic(NativePlugins::kMailClass, "instance");
    bridge().call(mail, "sendEmail", {subject, "com.example.herocity", "1.0.3", "feedback@example.com"});
    // lastMail keeps the four arguments as they were given, before any encoding.
    EXPECT_EQ(bridge().lastMail(), subject + " | com.example.herocity | 1.0.3 | feedback@example.com");
    const std::string url = device().lastOpened();
    ASSERT_EQ(url.rfind("mailto:", 0), 0u) << url;
    EXPECT_TRUE(Device::allowedUrl(url));
    EXPECT_EQ(url.find(' '), std::string::npos);
    // 7 is the length of "mailto:". The recipient runs from there to the "?", and is decoded
    // before comparing because its "@" may be written as "%40".
    const std::string to = url.substr(7, url.find('?') - 7);
    EXPECT_EQ(NativeBridge::percentDecode(to), "feedback@example.com");
    const auto q = query(url);
    // These ASSERTs come first because the find() results below are dereferenced without a check.
    ASSERT_EQ(q.size(), 2u) << url;
    ASSERT_EQ(q.count("subject"), 1u) << url;
    ASSERT_EQ(q.count("body"), 1u) << url;
    EXPECT_EQ(q.find("subject")->second, subject);
    EXPECT_EQ(q.find("body")->second, NativeBridge::mailBody("com.example.herocity", "1.0.3"));
    EXPECT_NE(q.find("body")->second.find("1.0.3"), std::string::npos);
}

TEST_F(DeviceTest, MailAddressCannotInjectQueryParameters) {
    // The address brings its own "?", "&", "=" and "#". Encoded as a whole it remains the
    // recipient, and query() finds just the subject and body that the bridge adds.
    const std::string evil = "victim@example.com?cc=spy@evil.com&bcc=x@evil.com&subject=Fake#";
    const NativeObject mail = bridge().callStatic(NativePlugins::kMailClass, "instance");
    bridge().call(mail, "sendEmail", {"Hi", "pkg", "1", evil});
    const std::string url = device().lastOpened();
    ASSERT_FALSE(url.empty());
    // Exactly one '?', and it is the composer's.
    EXPECT_EQ(url.find('?'), url.rfind('?'));
    const auto q = query(url);
    EXPECT_EQ(q.size(), 2u) << url;
    EXPECT_EQ(q.count("cc"), 0u);
    EXPECT_EQ(q.count("bcc"), 0u);
    ASSERT_EQ(q.count("subject"), 1u);
    EXPECT_EQ(q.find("subject")->second, "Hi");
    // Decoding returns the address character for character: nothing was stripped to make it fit.
    EXPECT_EQ(NativeBridge::percentDecode(url.substr(7, url.find('?') - 7)), evil);
    // A line break in the address stays inside it too, and the address is still acceptable.
    bridge().call(mail, "sendEmail", {"Hi", "pkg", "1", "a@b.com\r\nBcc: x@evil.com"});
    // Raw line breaks are refused by allowedUrl, as the address table shows, so this depends on
    // their being encoded first.
    EXPECT_TRUE(Device::allowedUrl(device().lastOpened()));
    EXPECT_EQ(query(device().lastOpened()).size(), 2u);
}

TEST(PercentEncode, KeepsOnlyUnreserved) {
    EXPECT_EQ(NativeBridge::percentEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(NativeBridge::percentEncode("a b&c?d#e%f=g+h/i@j"), "a%20b%26c%3Fd%23e%25f%3Dg%2Bh%2Fi%40j");
    // Encoding works byte by byte: the two-byte "é" becomes two escapes, and the newline keeps its
    // leading zero as "%0A".
    EXPECT_EQ(NativeBridge::percentEncode("\xC3\xA9\n"), "%C3%A9%0A");
    const std::string all = [] {
        std::string s;
        // Covers each byte value from 1 to 255. Where char is signed, those above 127 are
        // negative, so the encoder has to treat them as unsigned to get two correct hex digits.
        for (int c = 1; c < 256; ++c) s += static_cast<char>(c);
        return s;
    }();
    EXPECT_EQ(NativeBridge::percentDecode(NativeBridge::percentEncode(all)), all);
}

// --- random -----------------------------------------------------------------------

TEST(RandomTest, SameSeedSameSequence) {
    // randomRange takes no generator, so the seed has to come in through the options of a World.
    // Each run builds its own and lets it go on return, which starts the second run afresh.
    auto run = [](std::uint32_t seed) {
        WorldOptions o;
        o.contentDir = HEROCITY_TEST_DIR "/content";
        o.seed = seed;
        World w(o);
        std::vector<float> out;
        for (int k = 0; k < 50; ++k) {
            out.push_back(randomRange(0.0f, 10.0f));
            // Float and int draws alternate, so the comparison covers both kinds in one sequence
            // of 100 values.
            out.push_back(static_cast<float>(randomRange(-5, 5)));
        }
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST_F(DeviceTest, RandomRanges) {
    Random& r = world->service<Random>();
    bool sawMin = false;
    for (int k = 0; k < 5000; ++k) {
        const int v = r.range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3) << "max is excluded";
        sawMin |= v == 0;
        const float f = r.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        // The float range may return its maximum, unlike the int range above.
        EXPECT_LE(f, 1.0f);
    }
    // With three possible values, 5000 draws that never give 0 are practically impossible unless
    // the minimum is left out.
    EXPECT_TRUE(sawMin);
    for (int k = 0; k < 100; ++k) EXPECT_EQ(r.range(4, 5), 4);
    // An empty or reversed range returns its first argument: (5, 5) gives 5 and (9, 2) gives 9.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(9, 2), 9);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
    // The span here is 4294967295, which does not fit an int, so the generator cannot compute max
    // - min in plain int arithmetic.
    const int big = r.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(big, std::numeric_limits<int>::max());
    r.seed(3);
    const float a = r.range(0.0f, 1.0f);
    r.seed(3);
    EXPECT_EQ(r.range(0.0f, 1.0f), a);
}

// --- audio and sound sources ---------------------------------------------------------

class AudioTest : public WorldFixture {
protected:
    // Looked up on each call instead of being kept, because the scene load test replaces the
    // world.
    Audio& audio() { return world->service<Audio>(); }
    // Sets the clip before the object enters the scene, so it is in place once the component
    // becomes active. Passing false for enter leaves that step to the caller.
    SoundSource& source(const std::string& name, const std::string& clip, bool enter = true) {
        SceneObject& o = scene().createObject(name);
        SoundSource& s = o.add<SoundSource>();
        s.clip = SoundClip{clip};
        if (enter) scene().enter(o);
        return s;
    }
};

TEST_F(AudioTest, ListenerVolumeIsClamped) {
    audio().setListenerVolume(0.25f);
    EXPECT_FLOAT_EQ(audio().listenerVolume(), 0.25f);
    audio().setListenerVolume(-3);
    EXPECT_EQ(audio().listenerVolume(), 0.0f);
    audio().setListenerVolume(7);
    EXPECT_EQ(audio().listenerVolume(), 1.0f);
    // NaN compares false with everything, so a plain min/max clamp could let it through. It has to
    // end as 0, and the volume is 1 just before, so the change is visible.
    audio().setListenerVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(audio().listenerVolume(), 0.0f);
}

TEST_F(AudioTest, PlaysAreCountedBySourceAndClip) {
    SoundSource& a = source("a", "shot");
    SoundSource& b = source("b", "shot");
    a.play();
    a.play();
    a.playOneShot(SoundClip{"hit"});
    b.play();
    // A play at a point belongs to no source: playedAtPoint counts it, while played() with an
    // empty ObjectRef does not. It still takes its place in plays(), making five with the four
    // plays from a and b.
    audio().playAtPoint("boom", {1, 2, 3});
    EXPECT_EQ(audio().played(a.objectRef(), "shot"), 2);
    EXPECT_EQ(audio().played(a.objectRef(), "hit"), 1);
    EXPECT_EQ(audio().played(b.objectRef(), "shot"), 1);
    EXPECT_EQ(audio().played(b.objectRef(), "hit"), 0);
    EXPECT_EQ(audio().playedAtPoint("boom"), 1);
    EXPECT_EQ(audio().played(ObjectRef{}, "boom"), 0);
    EXPECT_EQ(audio().plays().size(), 5u);
}

TEST_F(AudioTest, IsPlayingForClipLengthScaledSecondsOrWhileLooping) {
    SoundSource& s = source("s", "engine");
    s.clipLength = 0.5f;
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    frames(20);  // 1/3 s
    EXPECT_TRUE(s.isPlaying());
    world->setTimeScale(0);
    frames(60);  // frozen clock: still playing
    EXPECT_TRUE(s.isPlaying());
    world->setTimeScale(1);
    // At 60 frames a second the clip had played 1/3 s before the freeze. These 20 frames bring it
    // to 2/3 s, past its length of 0.5 s.
    frames(20);
    EXPECT_FALSE(s.isPlaying());
    s.loop = true;
    s.play();
    // 120 frames are 2 s, four times the clip's length, so only the loop flag can keep it playing.
    frames(120);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    s.play();
    // Disabling the component ends a sound in progress, even a looping one.
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    const int before = audio().played(s.objectRef(), "engine");
    s.play();  // disabled: nothing
    EXPECT_EQ(audio().played(s.objectRef(), "engine"), before);
}

TEST_F(AudioTest, PlayOnStartPlaysOnEnable) {
    SceneObject& o = scene().createObject("o");
    SoundSource& s = o.add<SoundSource>();
    s.clip = SoundClip{"music"};
    s.playOnStart = true;
    // Made inactive before entering, so that entering the scene starts nothing and the later
    // setActive(true) is what triggers the play.
    o.setActive(false);
    scene().enter(o);
    EXPECT_EQ(audio().played(o.ref(), "music"), 0);
    o.setActive(true);
    EXPECT_EQ(audio().played(o.ref(), "music"), 1);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, SoundSourceIsReflected) {
    const ClassInfo* info = ClassRegistry::instance().find("SoundSource");
    ASSERT_NE(info, nullptr);
    // Scene files use these names as keys, as the JSON in the next test does with clip, loop and
    // playOnStart, so renaming one would break content.
    for (const char* f : {"clip", "volume", "loop", "playOnStart", "clipLength"})
        EXPECT_NE(info->field(f), nullptr) << f;
    SoundSource& s = source("s", "x");
    std::string error;
    ASSERT_NE(info->operation("play"), nullptr);
    ASSERT_NE(info->operation("stop"), nullptr);
    EXPECT_TRUE(info->operation("play")->call(&s, {}, error)) << error;
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(info->operation("stop")->call(&s, {}, error)) << error;
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, SceneLoadClearsOldPlaysButKeepsTheNewScenesPlayOnStart) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("herocity-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene is loaded.
    std::ofstream(dir / "scenes" / "mainmenu.json") << R"({"objects": [{"name": "Music", "components": [
        {"class": "SoundSource", "clip": "theme", "loop": true, "playOnStart": true}]}]})";
    // The fixture's world goes first, so two worlds are never alive together; the new one then
    // reads its content from the temporary directory.
    world.reset();
    WorldOptions o;
    o.contentDir = dir;
    world = std::make_unique<World>(o);

    SoundSource& old = source("old", "beep");
    old.play();
    audio().playAtPoint("boom", {0, 0, 0});
    ASSERT_EQ(audio().plays().size(), 2u);
    ASSERT_TRUE(world->loadScene("mainmenu")) << (world->loadErrors().empty() ? "" : world->loadErrors()[0]);
    // One entry pins the order of a scene load: clear the old plays, then start the new scene's
    // sounds. Without clearing there would be three, and clearing last would leave none.
    ASSERT_EQ(audio().plays().size(), 1u);
    EXPECT_EQ(audio().plays()[0].clip, "theme");
    SceneObject* music = world->scene().findByName("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(audio().played(music->ref(), "theme"), 1);
    EXPECT_EQ(audio().playedAtPoint("boom"), 0);
    // The world is destroyed before the content directory it was built on is deleted.
    world.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hc::test
