#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class SceneObject;

/// A loaded scene: a name and its ordered root objects, which it owns.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name_; }
    size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(size_t index) const { return *roots_[index]; }
    /// Where the scene came from (a file path), empty for scenes made in code.
    const std::string& Path() const { return path_; }
    void Path(std::string value) { path_ = std::move(value); }
    /// Unique for the run; 0 is never used.
    int Handle() const { return handle_; }

private:
    friend class SceneObject;
    friend class Engine;

    std::string name_;
    std::string path_;
    int handle_ = 0;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace platform
