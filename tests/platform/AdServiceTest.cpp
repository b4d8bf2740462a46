// The simulated advertising service: events a frame later, never inside the
// call; fill on and off; show, open, close; destroy; re-entrant handlers.
#include <functional>
#include <set>

#include "platform/services/AdService.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// One event as a handler received it. The frame is the one in which the handler ran, so a test can
// compare it with the frame of the call that caused the event.
struct Heard {
    std::uint64_t frame;
    int id;
    AdEvent event;
    std::string message;
};

class AdServiceTest : public WorldFixture {
protected:
    // Filled by the handlers that listen() adds, in the order of delivery, for all adverts and
    // banners of a test together; id tells them apart.
    std::vector<Heard> heard;
    AdService& ads() { return world->service<AdService>(); }
    // The recorded id is the one subscribed with, captured by value because the handler runs after
    // listen() has returned. The message is copied into the record, as the handler only gets a
    // reference.
    void listen(int id) {
        ads().subscribe(id, [this, id](AdEvent e, const std::string& m) {
            heard.push_back({world->time().frameCount, id, e, m});
        });
    }
    std::uint64_t frameNo() const { return world->time().frameCount; }
    // Returns an advert that is ready to show. The frame lets the Loaded event arrive, and
    // clearing heard afterwards means that a test sees only what follows its own calls, so
    // heard[0] is the first event after show(). The listener stays subscribed.
    int loadedAdvert() {
        const int ad = ads().createInterstitial("ca-app-pub-0000000000000000/1111111111");
        listen(ad);
        ads().loadInterstitial(ad, {});
        frames(1);
        heard.clear();
        return ad;
    }
};

TEST_F(AdServiceTest, FailedLoadArrivesNextFrameWithItsMessage) {
    ads().setFill(false);
    const int ad = ads().createInterstitial("unit");
    listen(ad);
    // Taken before the call, so that "one frame later" can be checked as called + 1.
    const std::uint64_t called = frameNo();
    ads().loadInterstitial(ad, {});
    EXPECT_TRUE(heard.empty()) << "never inside the load call";
    EXPECT_FALSE(ads().isLoaded(ad));
    frames(1);
    // Indexing heard[0] below needs this to be an ASSERT, which leaves the test when the count is
    // wrong.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].event, AdEvent::FailedToLoad);
    EXPECT_EQ(heard[0].frame, called + 1);
    // Fixes part of the wording itself; the comparison with the constant on the next line would
    // hold whatever text the constant had.
    EXPECT_NE(heard[0].message.find("No fill"), std::string::npos) << heard[0].message;
    EXPECT_EQ(heard[0].message, AdService::kNoFillMessage);
    frames(3);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(ads().isLoaded(ad));
    // A load that fails still counts as a request.
    EXPECT_EQ(ads().interstitialsRequested(), 1);
    ads().show(ad);  // not loaded: nothing
    frames(2);
    EXPECT_EQ(ads().interstitialsShown(), 0);
    EXPECT_EQ(ads().showing(), 0);
    EXPECT_EQ(heard.size(), 1u);
}

// The loaded state changes with the delivery of the event and not with the load call, so code that
// asks isLoaded() right after loading gets false.
TEST_F(AdServiceTest, FilledLoadIsLoadedOnlyOnceTheEventArrives) {
    const int ad = ads().createInterstitial("unit");
    listen(ad);
    ads().loadInterstitial(ad, {});
    EXPECT_FALSE(ads().isLoaded(ad));
    ads().show(ad);  // too early: not loaded yet
    frames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].event, AdEvent::Loaded);
    EXPECT_TRUE(heard[0].message.empty());
    EXPECT_TRUE(ads().isLoaded(ad));
    // The early show() is dropped and not kept for later: the advert is loaded by now and still
    // nothing has been shown.
    EXPECT_EQ(ads().interstitialsShown(), 0);
}

// The call itself counts the advert, marks it as showing and uses it up; only the events lag
// behind. With show() called in frame N, Opening comes in N + 1 and Closed in N + 2, and showing()
// goes back to 0 with Closed.
TEST_F(AdServiceTest, ShowOpensThenClosesByItselfTheFrameAfter) {
    const int ad = loadedAdvert();
    const std::uint64_t called = frameNo();
    ads().show(ad);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(ads().interstitialsShown(), 1);
    EXPECT_EQ(ads().showing(), ad);
    EXPECT_FALSE(ads().isLoaded(ad)) << "an advert is shown once";
    frames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].event, AdEvent::Opening);
    EXPECT_EQ(heard[0].frame, called + 1);
    EXPECT_EQ(ads().showing(), ad) << "on screen during the frame Opening arrived in";
    frames(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].event, AdEvent::Closed);
    EXPECT_EQ(heard[1].frame, called + 2);
    EXPECT_EQ(ads().showing(), 0);
    ads().show(ad);  // used up
    frames(2);
    EXPECT_EQ(ads().interstitialsShown(), 1);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AdServiceTest, WindowModeWaitsForThePlayerToClose) {
    // Without the automatic close the advert stays up until closeShowing(): five frames bring
    // Opening and nothing more.
    ads().autoClose = false;
    const int ad = loadedAdvert();
    ads().show(ad);
    frames(5);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(ads().showing(), ad);
    ads().closeShowing();
    // Closing takes the advert off the screen within the call, while the Closed event still waits
    // for the next frame.
    EXPECT_EQ(ads().showing(), 0);
    EXPECT_EQ(heard.size(), 1u);
    frames(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].event, AdEvent::Closed);
}

TEST_F(AdServiceTest, IdsAreUniqueAcrossBannersAndAdverts) {
    const int b1 = ads().createBanner("b", BannerSize::Standard, BannerPosition::Top);
    const int a1 = ads().createInterstitial("a");
    const int b2 = ads().createBanner("b", BannerSize::Standard, BannerPosition::BottomRight);
    const int a2 = ads().createInterstitial("a");
    const std::set<int> ids{b1, a1, b2, a2};
    EXPECT_EQ(ids.size(), 4u);
    // Zero has to stay free: showing() returns it when nothing is on screen, and callers use it
    // for "no advert yet".
    for (int id : ids) EXPECT_GT(id, 0);
    EXPECT_EQ(ads().bannerCount(), 2);
    EXPECT_EQ(ads().interstitialCount(), 2);
    // A banner id is not an advert id.
    ads().loadInterstitial(b1, {});
    // The load with a banner's id is ignored and not even counted as a request; destroying with it
    // leaves the banner alone.
    EXPECT_EQ(ads().interstitialsRequested(), 0);
    ads().destroyInterstitial(b1);
    EXPECT_EQ(ads().bannerCount(), 2);
}

TEST_F(AdServiceTest, BannerLoadsNextFrame) {
    const int b = ads().createBanner("b", BannerSize::Standard, BannerPosition::TopLeft);
    listen(b);
    ads().loadBanner(b, {});
    EXPECT_TRUE(heard.empty());
    frames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].event, AdEvent::Loaded);
    // The request counter is for adverts only; loading a banner leaves it at 0.
    EXPECT_EQ(ads().interstitialsRequested(), 0);
}

TEST_F(AdServiceTest, SuccessiveCreateAndLoadLeaveWhatTheCallerDestroys) {
    // The advert manager's pattern: destroy the old advert, create and load a new one.
    int ad = 0;
    // The second pass destroys the first advert while its Loaded event is still queued. That
    // leaves one advert but two requests, and only the second advert may be heard.
    for (int k = 0; k < 2; ++k) {
        if (ad != 0) ads().destroyInterstitial(ad);
        ad = ads().createInterstitial("unit");
        listen(ad);
        ads().loadInterstitial(ad, {});
    }
    EXPECT_EQ(ads().interstitialCount(), 1);
    EXPECT_EQ(ads().interstitialsRequested(), 2);
    frames(1);
    ASSERT_EQ(heard.size(), 1u) << "the destroyed advert's queued event is dropped";
    EXPECT_EQ(heard[0].id, ad);
    // Without destroying, both stay.
    const int other = ads().createInterstitial("unit");
    ads().loadInterstitial(other, {});
    EXPECT_EQ(ads().interstitialCount(), 2);
    EXPECT_EQ(ads().interstitialsRequested(), 3);
    ads().destroyInterstitial(other);
    ads().destroyInterstitial(ad);
    EXPECT_EQ(ads().interstitialCount(), 0);
    EXPECT_FALSE(ads().isLoaded(ad));
    ads().destroyInterstitial(ad);  // twice: logged, harmless
}

// The advert goes between show() and its Opening event. Both Opening and Closed are then dropped,
// so code waiting for Closed gets no call, though the advert still counts as shown.
TEST_F(AdServiceTest, DestroyingTheShowingAdvertTakesItOffScreen) {
    const int ad = loadedAdvert();
    ads().show(ad);
    ads().destroyInterstitial(ad);
    EXPECT_EQ(ads().showing(), 0);
    frames(3);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(ads().interstitialsShown(), 1);
}

TEST_F(AdServiceTest, HandlersMayCallBackIntoTheService) {
    // On Closed: destroy this advert, create and load the next one (what the
    // game does); on FailedToLoad: retry once with fill on. Also a second
    // handler of a destroyed advert must not be called.
    ads().setFill(false);
    int current = ads().createInterstitial("unit");
    int secondHandlerCalls = 0;
    std::vector<std::string> log;
    // A std::function, because the handler calls wire again for the next advert and a lambda held
    // by auto could not name itself. The handlers take id by value, since they run after wire has
    // returned.
    std::function<void(int)> wire = [&](int id) {
        ads().subscribe(id, [&, id](AdEvent e, const std::string&) {
            log.push_back(std::to_string(id) + ":" + std::to_string(static_cast<int>(e)));
            if (e == AdEvent::FailedToLoad) {
                ads().setFill(true);
                ads().loadInterstitial(id, {});
            } else if (e == AdEvent::Loaded) {
                ads().show(id);
            } else if (e == AdEvent::Closed) {
                ads().destroyInterstitial(id);
                current = ads().createInterstitial("unit");
                wire(current);
                // Adds many handlers while Closed is still being delivered, so a service that
                // walks its handler storage directly would have that storage grow under it.
                for (int k = 0; k < 32; ++k) ads().subscribe(current, [](AdEvent, const std::string&) {});
            }
        });
        ads().subscribe(id, [&](AdEvent e, const std::string&) {
            if (e == AdEvent::Closed) ++secondHandlerCalls;
        });
    };
    wire(current);
    // Kept apart because the Closed handler overwrites current with the id of the next advert.
    const int first = current;
    ads().loadInterstitial(current, {});
    frames(1);  // FailedToLoad -> reload
    EXPECT_EQ(log.size(), 1u);
    frames(1);  // Loaded -> show
    frames(1);  // Opening
    frames(1);  // Closed -> destroy, create the next
    // Four events for the first advert: FailedToLoad, Loaded, Opening, Closed, one in each of the
    // four frames, as each handler's call takes effect a frame later.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[3], std::to_string(first) + ":" + std::to_string(static_cast<int>(AdEvent::Closed)));
    EXPECT_EQ(secondHandlerCalls, 0) << "its advert was destroyed by the first handler";
    EXPECT_NE(current, first);
    EXPECT_EQ(ads().interstitialCount(), 1);
    EXPECT_EQ(ads().interstitialsShown(), 1);
    // The failed load and its retry. The advert created on Closed is subscribed to but not loaded,
    // so it adds no request.
    EXPECT_EQ(ads().interstitialsRequested(), 2);
    frames(3);
    EXPECT_EQ(log.size(), 4u) << "the new advert has not been loaded";
}

// A handler subscribed with an owner ends with that owner. The load itself is not affected: the
// advert becomes loaded although nobody is told.
TEST_F(AdServiceTest, OwnedHandlerOfARemovedComponentIsNotCalled) {
    SceneObject& o = recorded("owner");
    Recorder* owner = o.get<Recorder>();
    const int ad = ads().createInterstitial("unit");
    int calls = 0;
    ads().subscribe(ad, owner, [&](AdEvent, const std::string&) { ++calls; });
    world->destroy(&o);
    // The load must come after this frame; before it the owner would still exist.
    frames(1);  // the owner is removed at the end of this frame
    ads().loadInterstitial(ad, {});
    frames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ads().isLoaded(ad));
}

// Initializing is no precondition in the simulated service: the tests above load and show adverts
// without it.
TEST_F(AdServiceTest, InitializeAcceptsAnApplicationId) {
    EXPECT_FALSE(ads().initialized());
    ads().initialize("ca-app-pub-0000000000000000~2222222222");
    EXPECT_TRUE(ads().initialized());
}

}  // namespace
}  // namespace hc::test
