/*
 * Checks the life of objects and components: the order of their hooks, when waking, starting and
 * destroying take place, what references and look-ups return afterwards, and how engine systems
 * come and go. Recording components write their hooks as label:hook into a shared log, which the
 * tests compare with an expected sequence. Destroy takes effect at the end of a frame or after a
 * delay, DestroyNow at once, and many expectations here rest on that difference.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "tests/engine/RecordingComponent.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::AddRecorded;
using enginetest::EventLog;
using enginetest::RecordingComponent;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Stage {
    const char* name;
    std::function<void()> act;
    EventLog expected;
};

// The log is emptied before each stage but the engine is not reset, so a stage builds on the ones
// before it and their order matters.
void RunStages(EventLog& log, const std::vector<Stage>& stages) {
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.name);
        log.clear();
        s.act();
        EXPECT_EQ(log, s.expected);
    }
}

std::vector<std::string> Labels(const std::vector<RecordingComponent*>& found) {
    std::vector<std::string> out;
    // A failed look-up becomes the text null, so it can stand in an expected list.
    for (auto* r : found)
        out.push_back(r ? r->label() : "null");
    return out;
}

// Names an object by its recorder; a null object and one without a recorder both read as null.
std::vector<std::string> Labels(const std::vector<GameObject*>& found) {
    std::vector<RecordingComponent*> components;
    for (auto* o : found)
        components.push_back(o ? o->GetComponent<RecordingComponent>() : nullptr);
    return Labels(components);
}

} // namespace

TEST(Lifecycle, HooksRunInOrderThroughBuildFrameActivationAndDestroy) {
    EventLog log;
    Engine e;
    GameObject* parent = nullptr;
    auto step = [&] { e.Step(kFrame); };
    // Waking, disabling and frame hooks reach p before c, while destroying takes the child first.
    // A deferred destroy still grants both a full frame before OnDisable and OnDestroy, and Start
    // is not repeated after reactivation.
    RunStages(
        log, {
                 {"build",
                  [&] {
                      e.Build([&] {
                          parent = &AddRecorded(e, log, "p").gameObject();
                          AddRecorded(e, log, "c", parent);
                      });
                  },
                  {"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}},
                 {"first frame",
                  step,
                  {"p:Start", "c:Start", "p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate"}},
                 {"deactivate", [&] { parent->SetActive(false); }, {"p:OnDisable", "c:OnDisable"}},
                 {"frame while inactive", step, {}},
                 {"reactivate", [&] { parent->SetActive(true); }, {"p:OnEnable", "c:OnEnable"}},
                 {"frame after reactivation", step, {"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate"}},
                 {"deferred destroy", [&] { e.Destroy(parent); }, {}},
                 {"frame of the destroy",
                  step,
                  {"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate", "c:OnDisable", "c:OnDestroy",
                   "p:OnDisable", "p:OnDestroy"}},
                 {"frame after the destroy", step, {}},
             });
}

TEST(Lifecycle, ComponentsWakeOnFirstActivationAndStartOnceEnabled) {
    EventLog log;
    Engine e;
    GameObject* shelf = nullptr;
    RecordingComponent* disabled = nullptr;
    GameObject* never = nullptr;
    auto step = [&] { e.Step(kFrame); };
    // Awake needs an active object, OnEnable also an enabled component, and Start comes in the
    // first frame after that. So d wakes in the build but is enabled later, while b under the
    // inactive shelf has no hook until the shelf is switched on.
    RunStages(
        log,
        {
            {"build with an inactive object and a disabled component",
             [&] {
                 e.Build([&] {
                     auto& a = AddRecorded(e, log, "a");
                     disabled = &a.gameObject().AddComponent<RecordingComponent>(log, "d");
                     disabled->SetEnabled(false);
                     shelf = &e.CreateObject("shelf");
                     shelf->SetActive(false);
                     AddRecorded(e, log, "b", shelf);
                     never = &AddRecorded(e, log, "n").gameObject();
                     // Switched off before the build ends, so n has not woken although it was
                     // active when its recorder was added. Without Awake there is no OnDestroy
                     // either, as the last stage shows.
                     never->SetActive(false);
                 });
             },
             {"a:Awake", "a:OnEnable", "d:Awake"}},
            {"first frame", step, {"a:Start", "a:Update", "a:LateUpdate"}},
            {"enable the component", [&] { disabled->SetEnabled(true); }, {"d:OnEnable"}},
            {"its first frame", step, {"d:Start", "a:Update", "d:Update", "a:LateUpdate", "d:LateUpdate"}},
            {"activate the parent of b", [&] { shelf->SetActive(true); }, {"b:Awake", "b:OnEnable"}},
            {"b's first frame",
             step,
             {"b:Start", "a:Update", "d:Update", "b:Update", "a:LateUpdate", "d:LateUpdate", "b:LateUpdate"}},
            {"destroy a never-activated object", [&] { e.DestroyNow(never); }, {}},
        });
}

TEST(Lifecycle, AwakeSeesTheWholeBuiltHierarchy) {
    EventLog log;
    // The rim's component is added before the pass volumes exist, and the rim is switched off and on
    // during the build, as scene set-up code does; its Awake must still find everything.
    Template hoop{"Hoop", [&](GameObject& root) {
                      Engine& e = root.engine();
                      auto& rim = AddRecorded(e, log, "rim", &root);
                      rim.onAwake = [](RecordingComponent& r) {
                          GameObject& o = r.gameObject();
                          r.Note(o.FindDescendant("pass2") ? "sees pass2" : "misses pass2");
                          // Finds two: the rim's own recorder and the one on pass2. pass1 carries
                          // none.
                          const auto found = o.GetComponentsInChildren<RecordingComponent>();
                          r.Note("sees " + std::to_string(found.size()) + " recorders");
                      };
                      // Switching the object off and on must not wake it early, while pass1 and
                      // pass2 do not exist yet.
                      rim.gameObject().SetActive(false);
                      rim.gameObject().SetActive(true);
                      e.CreateObject("pass1", &rim.gameObject());
                      auto& leaf = AddRecorded(e, log, "pass2", &rim.gameObject());
                      leaf.onAwake = [](RecordingComponent& r) {
                          // The search includes the object it starts from, so it begins at the
                          // parent; begun at the leaf it would find the leaf's own recorder.
                          auto* up = r.gameObject().parent()->GetComponentInParent<RecordingComponent>();
                          r.Note(up ? "under " + up->label() : "under nothing");
                      };
                  }};
    const EventLog expected = {"rim:Awake",   "rim:sees pass2",  "rim:sees 2 recorders", "rim:OnEnable",
                               "pass2:Awake", "pass2:under rim", "pass2:OnEnable"};
    struct Case {
        const char* name;
        std::function<void(Engine&)> build;
    };
    // Both ways of building must give the same log: a template built alone, and one nested in a
    // scene build that adds another object after it.
    const Case cases[] = {
        {"template", [&](Engine& e) { e.Instantiate(hoop); }},
        {"template inside a scene build",
         [&](Engine& e) {
             e.RegisterScene("Play", [&](Engine& s) {
                 s.Instantiate(hoop);
                 s.CreateObject("after the hoop");
             });
             e.LoadSceneNow("Play");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Engine e;
        c.build(e);
        EXPECT_EQ(log, expected);
    }
}

// Hooks that destroy, or add to, what the engine is destroying or iterating.
TEST(Lifecycle, DestroysFromInsideHooksAreSafe) {
    struct Case {
        const char* name;
        // Sets the scene up; returns the action that sets the destroy going.
        std::function<std::function<void()>(Engine&, EventLog&)> setUp;
        EventLog expected; // from the action through one frame
        std::vector<std::string> survivors;
        const char* warning = nullptr;
    };
    auto destroySelf = [](RecordingComponent& r) { r.engine().DestroyNow(&r.gameObject()); };
    const Case cases[] = {
        {"its own object in Awake",
         [&](Engine& e, EventLog& log) {
             return [&e, &log, destroySelf] {
                 // Built inside the action, because the hook fires while Build runs and its
                 // entries would otherwise be cleared with the set-up. Destroyed in Awake, the
                 // object was not enabled yet, so OnEnable and OnDisable are both missing.
                 e.Build([&] { AddRecorded(e, log, "a").onAwake = destroySelf; });
             };
         },
         {"a:Awake", "a:OnDestroy"},
         {}},
        {"its own object in OnEnable",
         [&](Engine& e, EventLog& log) {
             return [&e, &log, destroySelf] {
                 // OnEnable has run by now, so an OnDisable is owed before OnDestroy; Start is not
                 // reached.
                 e.Build([&] { AddRecorded(e, log, "a").onEnable = destroySelf; });
             };
         },
         {"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"},
         {}},
        {"its own object in Update, the next component still updates",
         [&](Engine& e, EventLog& log) {
             e.Build([&] {
                 // The destroy strikes while the engine goes through the components to update. b
                 // must be neither skipped nor updated twice, and a gets no LateUpdate.
                 AddRecorded(e, log, "a").onUpdate = destroySelf;
                 AddRecorded(e, log, "b");
             });
             return [] {};
         },
         {"a:Start", "b:Start", "a:Update", "a:OnDisable", "a:OnDestroy", "b:Update", "b:LateUpdate"},
         {"b"}},
        {"the parent from the child's OnDestroy",
         [&](Engine& e, EventLog& log) {
             auto& p = AddRecorded(e, log, "p");
             auto& c = AddRecorded(e, log, "c", &p.gameObject());
             AddRecorded(e, log, "other");
             // Destroying p reaches c again while c is still being destroyed; its hooks must not
             // run twice.
             c.onDestroy = [&p](RecordingComponent& r) { r.engine().DestroyNow(&p.gameObject()); };
             return [&e, &c] { e.DestroyNow(&c.gameObject()); };
         },
         {"c:OnDisable", "c:OnDestroy", "p:OnDisable", "p:OnDestroy", "other:Start", "other:Update",
          "other:LateUpdate"},
         {"other"}},
        {"a sibling component from OnDestroy",
         [&](Engine& e, EventLog& log) {
             auto& a = AddRecorded(e, log, "a");
             auto& b = a.gameObject().AddComponent<RecordingComponent>(log, "b");
             // b is due to go with its object anyway. Destroyed early from a's hook, it must be
             // passed over when the object's own destroy gets to it.
             a.onDestroy = [&b](RecordingComponent& r) { r.engine().DestroyNow(&b); };
             return [&e, &a] { e.DestroyNow(&a.gameObject()); };
         },
         {"a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"},
         {}},
        {"a component added to the dying object in OnDestroy",
         [&](Engine& e, EventLog& log) {
             auto& a = AddRecorded(e, log, "a");
             a.onDestroy = [&log](RecordingComponent& r) {
                 // The object is already on its way out, so late gets no hook and a warning is
                 // logged.
                 r.gameObject().AddComponent<RecordingComponent>(log, "late");
             };
             return [&e, &a] { e.DestroyNow(&a.gameObject()); };
         },
         {"a:OnDisable", "a:OnDestroy"},
         {},
         "Component not added: object 'a' is destroyed"},
        {"a child created under the dying object in OnDestroy",
         [&](Engine& e, EventLog& log) {
             auto& a = AddRecorded(e, log, "a");
             a.onDestroy = [&log](RecordingComponent& r) {
                 // The parent is dying, so the child is not kept: no hook of orphan is logged, and
                 // it is missing from the survivors.
                 AddRecorded(r.engine(), log, "orphan", &r.gameObject());
             };
             return [&e, &a] { e.DestroyNow(&a.gameObject()); };
         },
         {"a:OnDisable", "a:OnDestroy"},
         {},
         "Object 'orphan' not kept: its parent 'a' is destroyed"},
        {"its object now, from OnDisable of a deferred component destroy",
         [&](Engine& e, EventLog& log) {
             auto& a = AddRecorded(e, log, "a");
             // The component's deferred destroy starts at the end of the frame, and its OnDisable
             // then destroys the whole object. Both destroys together must give a single OnDisable
             // and OnDestroy.
             a.onDisable = destroySelf;
             return [&e, &a] { e.Destroy(&a); };
         },
         {"a:Start", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"},
         {}},
        {"the same object three ways in one frame",
         [&](Engine& e, EventLog& log) {
             auto& a = AddRecorded(e, log, "a");
             return [&e, &a] {
                 // Repeated requests for one object, and one for a component that goes with it,
                 // must fold into a single destroy.
                 e.Destroy(&a.gameObject());
                 e.Destroy(&a.gameObject());
                 e.Destroy(&a);
             };
         },
         {"a:Start", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        LogCapture capture;
        Engine e;
        auto act = c.setUp(e, log);
        // Set-up may leave Awake and OnEnable entries behind; they are dropped so that the
        // expected list starts with the action.
        log.clear();
        act();
        e.Step(kFrame);
        EXPECT_EQ(log, c.expected);
        std::vector<std::string> alive;
        for (GameObject* o : e.AllObjects())
            alive.push_back(o->name());
        EXPECT_EQ(alive, c.survivors);
        if (c.warning) {
            EXPECT_TRUE(capture.Contains(c.warning));
        }
    }
}

TEST(Lifecycle, DestroyedTargetsReadAsNullThroughRefs) {
    struct Case {
        const char* name;
        std::function<void(Engine&, GameObject&, RecordingComponent&)> destroy;
        // Read right after the destroy call and again after one frame. Destroying just the
        // component leaves its object alive in both readings.
        bool objectGoneAtOnce, componentGoneAtOnce, objectGoneAfterFrame;
    };
    const Case cases[] = {
        {"deferred object", [](Engine& e, GameObject& o, RecordingComponent&) { e.Destroy(&o); }, false,
         false, true},
        {"immediate object", [](Engine& e, GameObject& o, RecordingComponent&) { e.DestroyNow(&o); }, true,
         true, true},
        {"deferred component", [](Engine& e, GameObject&, RecordingComponent& r) { e.Destroy(&r); }, false,
         false, false},
        {"immediate component", [](Engine& e, GameObject&, RecordingComponent& r) { e.DestroyNow(&r); },
         false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        Engine e;
        auto& r = AddRecorded(e, log, "ball");
        // References are taken before the destroy, since afterwards r may no longer exist and is
        // not touched again.
        Ref<GameObject> object(r.gameObject());
        Ref<RecordingComponent> component(r);
        const ObjectId id = object.id();
        c.destroy(e, r.gameObject(), r);
        EXPECT_EQ(!object, c.objectGoneAtOnce);
        EXPECT_EQ(!component, c.componentGoneAtOnce);
        EXPECT_EQ(e.Find("ball") == nullptr, c.objectGoneAtOnce);
        e.Step(kFrame);
        EXPECT_EQ(!object, c.objectGoneAfterFrame);
        EXPECT_FALSE(component);
        EXPECT_EQ(component, nullptr);
        // The id outlives the target, so a reference that reads as null can still tell which
        // object it meant.
        EXPECT_EQ(object.id(), id);
        // Asking for inactive components too rules out that the recorder is merely switched off.
        EXPECT_EQ(e.FindObjectOfType<RecordingComponent>(true), nullptr);
        if (object) {
            EXPECT_EQ(object->GetComponent<RecordingComponent>(), nullptr);
        }
    }
}

TEST(Lifecycle, DelayedDestroyWaitsGameSeconds) {
    EventLog log;
    Engine e;
    Ref<GameObject> ball(AddRecorded(e, log, "ball").gameObject());
    e.Destroy(ball.get(), 0.5);
    // 29 frames of 1/60 s give about 0.483 s, still short of 0.5 s; the second Run brings the
    // clock to the due time.
    e.Run(0.48); // 29 frames
    EXPECT_TRUE(ball);
    e.Run(0.02);
    EXPECT_FALSE(ball);
}

// A second kind of recorder, so that look-ups meet components of several types.
struct LoudRecorder : RecordingComponent {
    using RecordingComponent::RecordingComponent;
};

TEST(Lifecycle, FindsByTypeInCreationOrderAcrossDerivedTypes) {
    EventLog log;
    Engine e;
    // The two branches return different types, so their common base is named as the return type.
    auto add = [&](const char* label, bool loud) -> Component& {
        GameObject& o = e.CreateObject(label);
        if (loud) return o.AddComponent<LoudRecorder>(log, label);
        return o.AddComponent<RecordingComponent>(log, label);
    };
    // Asked before any exists, then gone again: the type's look-up must notice it when it comes back.
    EXPECT_EQ(e.FindObjectOfType<LoudRecorder>(), nullptr);
    e.DestroyNow(&add("early", true).gameObject());
    e.Step(0.02f);
    EXPECT_EQ(e.FindObjectOfType<LoudRecorder>(), nullptr);
    add("loud1", true);
    add("quiet1", false);
    add("loud2", true);
    add("quiet2", false);

    // A look-up for the base type includes derived components, and the oldest one answers a single
    // look-up. Asking for LoudRecorder leaves the plain ones out.
    EXPECT_EQ(Labels({e.FindObjectOfType<RecordingComponent>()}), std::vector<std::string>{"loud1"});
    EXPECT_EQ(Labels(e.FindObjectsOfType<RecordingComponent>()),
              (std::vector<std::string>{"loud1", "quiet1", "loud2", "quiet2"}));
    const std::vector<LoudRecorder*> loud = e.FindObjectsOfType<LoudRecorder>();
    // A vector of derived pointers does not convert to one of base pointers, so it is copied
    // element by element.
    EXPECT_EQ(Labels(std::vector<RecordingComponent*>(loud.begin(), loud.end())),
              (std::vector<std::string>{"loud1", "loud2"}));
    e.DestroyNow(e.Find("loud1"));
    EXPECT_EQ(Labels({e.FindObjectOfType<RecordingComponent>()}), std::vector<std::string>{"quiet1"});
    EXPECT_EQ(Labels({e.FindObjectOfType<LoudRecorder>()}), std::vector<std::string>{"loud2"});
}

// Systems are found by their own type and by an interface they carry; while the engine goes, a system
// that looks for one already destroyed finds none.
TEST(Lifecycle, SystemsAreFoundUntilTheyGo) {
    // A plain interface with no tie to EngineSystem, so finding First through it has to go by the
    // object's real type.
    struct Clock {
        virtual ~Clock() = default;
        virtual int Now() const = 0;
    };
    struct First : EngineSystem, Clock {
        explicit First(Engine&) {}
        int Now() const override { return 1; }
    };
    struct Second : EngineSystem {
        explicit Second(Engine& e) : engine(e) {}
        // Runs while the engine is being torn down and writes through foundFirst, so that pointer
        // must be set before the engine goes.
        ~Second() override { *foundFirst = engine.FindSystem<First>() || engine.FindSystem<Clock>(); }
        Engine& engine;
        bool* foundFirst = nullptr;
    };
    // Starts as true, so the final check passes only if Second's destructor has run and found
    // neither type.
    bool foundFirst = true;
    {
        Engine e;
        EXPECT_EQ(e.FindSystem<Clock>(), nullptr);
        // System creates the system on first use and returns the same one later, whereas
        // FindSystem creates nothing.
        First& first = e.System<First>();
        EXPECT_EQ(e.FindSystem<Clock>(), static_cast<Clock*>(&first));
        EXPECT_EQ(&e.System<First>(), &first);
        EXPECT_EQ(e.FindSystem<Second>(), nullptr);
        // Second is created after First and must still find it gone, which fixes the order in
        // which the two are released.
        e.System<Second>().foundFirst = &foundFirst;
    }
    EXPECT_FALSE(foundFirst);
}

// A look-up by name answers the oldest object of the name, whenever it took it.
TEST(Lifecycle, FindByNameFollowsRenames) {
    EventLog log;
    Engine e;
    auto add = [&](const char* name, const char* label) {
        return &e.CreateObject(name).AddComponent<RecordingComponent>(log, label).gameObject();
    };
    GameObject* first = add("First", "first");
    GameObject* ball = add("Ball", "ball");
    GameObject* last = add("Last", "last");
    const auto found = [&] { return Labels({e.Find("Ball")}); };

    // last takes the name but is younger than ball, so ball still answers. first takes it later
    // still and wins, because the age of the object decides and not the time of renaming.
    last->SetName("Ball");
    EXPECT_EQ(found(), std::vector<std::string>{"ball"});
    first->SetName("Ball");
    EXPECT_EQ(found(), std::vector<std::string>{"first"});
    EXPECT_EQ(Labels({e.Find("First", true)}), std::vector<std::string>{"null"});
    // No frame has run since, so the look-up must skip an object that is destroyed but not yet
    // released.
    e.DestroyNow(first);
    EXPECT_EQ(found(), std::vector<std::string>{"ball"});
    ball->SetName("Round");
    e.Step(0.02f); // releases the destroyed one
    EXPECT_EQ(found(), std::vector<std::string>{"last"});
    EXPECT_EQ(Labels({e.Find("Round")}), std::vector<std::string>{"ball"});
}

TEST(Lifecycle, FindsSkipInactiveObjectsUnlessAsked) {
    EventLog log;
    Engine e;
    auto add = [&](const char* name, const char* label, const char* tag, GameObject* parent = nullptr) {
        auto& r = e.CreateObject(name, parent).AddComponent<RecordingComponent>(log, label);
        r.gameObject().tag = tag;
        return &r.gameObject();
    };
    // Created before ball-on, so creation order would put it first. Its inactive state keeps it
    // out, and asking for inactive ones brings it to the front.
    add("Ball", "ball-off", "Ball")->SetActive(false);
    add("Ball", "ball-on", "Ball");
    GameObject* shelf = add("Shelf", "shelf", "Untagged");
    add("Spare", "spare", "Ball", shelf);
    // spare itself stays switched on; it counts as inactive through its parent.
    shelf->SetActive(false);
    // Destroyed at once with no frame after it, so this ball must be missing even from the
    // look-ups that include inactive objects.
    e.DestroyNow(add("Ball", "ball-gone", "Ball"));
    add("Hoop", "hoop", "Hoop");

    struct Case {
        const char* query;
        std::function<std::vector<std::string>()> run;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Find", [&] { return Labels({e.Find("Ball")}); }, {"ball-on"}},
        {"Find including inactive", [&] { return Labels({e.Find("Ball", true)}); }, {"ball-off"}},
        {"Find under an inactive parent", [&] { return Labels({e.Find("Spare")}); }, {"null"}},
        {"Find missing", [&] { return Labels({e.Find("Net", true)}); }, {"null"}},
        {"FindWithTag", [&] { return Labels({e.FindWithTag("Ball")}); }, {"ball-on"}},
        {"FindGameObjectsWithTag", [&] { return Labels(e.FindGameObjectsWithTag("Ball")); }, {"ball-on"}},
        {"FindObjectOfType", [&] { return Labels({e.FindObjectOfType<RecordingComponent>()}); }, {"ball-on"}},
        {"FindObjectsOfType",
         [&] { return Labels(e.FindObjectsOfType<RecordingComponent>()); },
         {"ball-on", "hoop"}},
        {"FindObjectsOfType including inactive",
         [&] { return Labels(e.FindObjectsOfType<RecordingComponent>(true)); },
         {"ball-off", "ball-on", "shelf", "spare", "hoop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(c.run(), c.expected);
    }
}
