#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"

// Stand-ins for components and assets the animation system drives through reflection.
namespace animtest {

class TestMaterial : public platform::Asset {
    PLATFORM_OBJECT(TestMaterial, platform::Asset)
    platform::Color color = platform::Color::White();
};

class TestRenderer : public platform::Component {
    PLATFORM_OBJECT(TestRenderer, platform::Component)
    platform::Ref<TestMaterial> material;
};

/// Records the animation events it receives, with the value of `alpha` at that moment.
class Receiver : public platform::Component {
    PLATFORM_OBJECT(Receiver, platform::Component)
    float alpha = 1.0f;
    int count = 0;
    bool flag = false;
    platform::Color tint = platform::Color::White();
    std::vector<std::string> log;

    void Mark(std::string what) { log.push_back(what); }
    void Count(int n) { count += n; }
    void Off() { Owner().SetActive(false); }
    void Throw() { throw std::runtime_error("event failed"); }
};

/// Another receiver of the same method name, to show that every component is called.
class Echo : public platform::Component {
    PLATFORM_OBJECT(Echo, platform::Component)
    std::vector<std::string> log;
    void Mark(std::string what) { log.push_back("echo " + what); }
};

/// Stands for the rendering camera: the brain finds it by its reflected "fieldOfView".
class FakeCamera : public platform::Component {
    PLATFORM_OBJECT(FakeCamera, platform::Component)
    float fieldOfView = 30.0f;
};

}  // namespace animtest
