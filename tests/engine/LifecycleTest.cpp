#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Recorder : Component {
    std::vector<std::string>* events = nullptr;
    std::string tagName;
    void Awake() override { events->push_back(tagName + ":Awake"); }
    void OnEnable() override { events->push_back(tagName + ":OnEnable"); }
    void Start() override { events->push_back(tagName + ":Start"); }
    void Update() override { events->push_back(tagName + ":Update"); }
    void LateUpdate() override { events->push_back(tagName + ":LateUpdate"); }
    void OnDisable() override { events->push_back(tagName + ":OnDisable"); }
    void OnDestroy() override { events->push_back(tagName + ":OnDestroy"); }
};

} // namespace

TEST(Lifecycle, OrderOfHooksThroughAFrameAndADestroy) {
    std::vector<std::string> ev;
    Engine e2;
    e2.Build([&] {
        auto& r = e2.CreateObject("b").AddComponent<Recorder>();
        r.events = &ev;
        r.tagName = "b";
    });
    EXPECT_EQ(ev, (std::vector<std::string>{"b:Awake", "b:OnEnable"}));
    e2.Step(0.016f);
    EXPECT_EQ(ev, (std::vector<std::string>{"b:Awake", "b:OnEnable", "b:Start", "b:Update", "b:LateUpdate"}));
    ev.clear();
    e2.Destroy(e2.Find("b"));
    EXPECT_NE(e2.Find("b"), nullptr);
    e2.Step(0.016f);
    EXPECT_EQ(ev, (std::vector<std::string>{"b:Update", "b:LateUpdate", "b:OnDisable", "b:OnDestroy"}));
    EXPECT_EQ(e2.Find("b"), nullptr);
}
