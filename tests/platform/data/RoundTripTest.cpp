/*
 * Writes loaded scenes, templates and assets to text, reads that text back and checks that the
 * result matches the object in memory. Comparer works in two passes that share one map: Pair
 * records which object of the copy stands for which of the original, then Objects compares values
 * and uses the map to judge references. Pair must therefore have covered the whole hierarchy
 * before Objects runs. The tests put their files in a scratch folder and read them through the
 * fixture's asset cache.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "DataFixture.h"
#include "platform/core/Clone.h"
#include "platform/core/Transform.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/SceneWriter.h"

namespace datatest {
namespace {

// Compares two hierarchies field by field. References must point to corresponding objects
// of the other hierarchy (or to the very same asset or template object).
class Comparer {
public:
    // First pass: walks both hierarchies in step, by index, and goes no deeper where the component
    // or child counts differ.
    void Pair(const SceneObject& a, const SceneObject& b) {
        map_[RemapKey(a.Id())] = &b;
        ASSERT_EQ(a.ComponentCount(), b.ComponentCount()) << a.Name();
        for (size_t i = 0; i < a.ComponentCount(); ++i) {
            map_[RemapKey(a.ComponentAt(i).Id())] = &b.ComponentAt(i);
        }
        ASSERT_EQ(a.ChildCount(), b.ChildCount()) << a.Name();
        for (size_t i = 0; i < a.ChildCount(); ++i)
            Pair(a.Child(i), b.Child(i));
    }

    void Objects(const SceneObject& a, const SceneObject& b) {
        SCOPED_TRACE(a.Name());
        EXPECT_EQ(a.Name(), b.Name());
        EXPECT_EQ(a.Tag(), b.Tag());
        EXPECT_EQ(a.Layer(), b.Layer());
        EXPECT_EQ(a.ActiveSelf(), b.ActiveSelf());
        const Transform& ta = a.GetTransform();
        const Transform& tb = b.GetTransform();
        EXPECT_EQ(ta.LocalPosition(), tb.LocalPosition());
        EXPECT_EQ(ta.LocalScale(), tb.LocalScale());
        EXPECT_EQ(ta.Interpolation(), tb.Interpolation());
        const Quaternion qa = ta.LocalRotation(), qb = tb.LocalRotation();
        // The comparison is exact: q and -q count as different here although they are the same
        // rotation.
        EXPECT_TRUE(qa.x == qb.x && qa.y == qb.y && qa.z == qb.z && qa.w == qb.w);
        // Component 0 is left out because the transform's values are compared above.
        for (size_t i = 1; i < a.ComponentCount(); ++i) {
            const Component& ca = a.ComponentAt(i);
            const Component& cb = b.ComponentAt(i);
            // The fields are listed once, from ca's type, and applied to both components, so the
            // types must be the same.
            ASSERT_EQ(&ca.Type(), &cb.Type());
            ca.Type().ForEachField([&](const FieldInfo& f) {
                SCOPED_TRACE(ca.Type().name + "." + f.name);
                Value(*f.type, FieldAddress(const_cast<Component&>(ca), f),
                      FieldAddress(const_cast<Component&>(cb), f));
            });
        }
        for (size_t i = 0; i < a.ChildCount(); ++i)
            Objects(a.Child(i), b.Child(i));
    }

private:
    void Ref(ObjectId a, ObjectId b) {
        auto it = map_.find(RemapKey(a));
        // An id without a partner lies outside the paired hierarchy, as an asset does, so both
        // sides must resolve to the same object.
        const Object* expected = it != map_.end() ? it->second : Object::Resolve(a);
        EXPECT_EQ(Object::Resolve(b), expected);
    }

    void Value(const FieldType& type, void* a, void* b) {
        switch (type.kind) {
            case FieldKind::ObjectRef:
                Ref(type.getRef(a), type.getRef(b));
                return;
            case FieldKind::List: {
                // A failed count check returns before the loop could index past the end of the
                // shorter list.
                ASSERT_EQ(type.count(a), type.count(b));
                for (size_t i = 0; i < type.count(a); ++i)
                    Value(*type.element(), type.at(a, i), type.at(b, i));
                return;
            }
            case FieldKind::Struct:
                type.structType()->ForEachField(
                    [&](const FieldInfo& f) { Value(*f.type, f.access(a, f), f.access(b, f)); });
                return;
            case FieldKind::WiredEvent: {
                const auto& ea = *static_cast<const WiredEvent*>(a);
                const auto& eb = *static_cast<const WiredEvent*>(b);
                ASSERT_EQ(ea.calls.size(), eb.calls.size());
                for (size_t i = 0; i < ea.calls.size(); ++i) {
                    Ref(ea.calls[i].target.Id(), eb.calls[i].target.Id());
                    EXPECT_EQ(ea.calls[i].component, eb.calls[i].component);
                    EXPECT_EQ(ea.calls[i].method, eb.calls[i].method);
                    EXPECT_EQ(ea.calls[i].arg, eb.calls[i].arg);
                }
                return;
            }
            default:
                EXPECT_TRUE(type.equal(a, b)) << type.cppName;
        }
    }

    // Keyed by the first hierarchy's ids. The raw pointers into the second own nothing, so it must
    // outlive the comparison.
    std::unordered_map<uint64_t, const Object*> map_;
};

class RoundTripTest : public DataTest {
protected:
    // Reads a scene file detached, keeping the assets it needed.
    DetachedScene Read(const std::string& path) {
        AssetCache::Batch batch(Cache());
        auto scene = SceneLoader::Read(Cache(), batch, path);
        // ASSERT cannot be used in a function that returns a value, so a failed read is reported
        // here and gives an empty scene; the callers' check of the root count then stops the test.
        EXPECT_TRUE(scene) << scene.Error().Message();
        batch.Commit();
        return scene ? std::move(scene.Value()) : DetachedScene{};
    }

    ScratchRoot scratch_{"roundtrip"};
};

TEST_F(RoundTripTest, SavedSceneLoadsAsTheSameScene) {
    Scene* original = Scenes().LoadScene("Full");
    ASSERT_NE(original, nullptr) << Scenes().LastError();
    // Change values the file did not set, so the writer is seen writing state, not echoing.
    auto* mover = Root("Crew")->GetComponent<Mover>();
    mover->speed = 0.1f;
    // Neither 0.1 nor 1e-7 is exact in binary, so the text needs enough digits to give back the
    // same float.
    mover->v4 = {-1.5f, 1e-7f, 3e8f, 0};
    mover->Enabled(false);
    Root("Leader")->GetTransform().LocalEulerAngles({10, 20, 30});
    Root("Leader")->GetTransform().Interpolation(false);

    const std::string text = SceneWriter::SceneText(*original);
    const std::string file = scratch_.Path() + "/scenes/Saved.json";
    ASSERT_TRUE(SceneWriter::WriteFile(file, text));
    DetachedScene copy = Read(file);
    EXPECT_EQ(copy.name, "Full");
    ASSERT_EQ(copy.roots.size(), original->RootCount());

    Comparer compare;
    // All roots are paired before any is compared, because references cross roots: Crew's anchor
    // is Leader. In a single loop Leader could still be unpaired, and Ref would then expect the
    // copy to point at the original Leader.
    for (size_t i = 0; i < copy.roots.size(); ++i)
        compare.Pair(original->Root(i), *copy.roots[i]);
    for (size_t i = 0; i < copy.roots.size(); ++i)
        compare.Objects(original->Root(i), *copy.roots[i]);
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 0u);
    EXPECT_EQ(world.Log().Count(LogLevel::Error), 0u);

    // Writing the copy gives the same text again.
    std::vector<const SceneObject*> roots;
    for (const auto& r : copy.roots)
        roots.push_back(r.get());
    // This also catches differences in the written state that Comparer does not look at.
    EXPECT_EQ(SceneWriter::ObjectsText("Full", roots), text);
}

TEST_F(RoundTripTest, ReferencesOutsideTheWrittenPartBecomeNullWithAWarning) {
    ASSERT_NE(Scenes().LoadScene("Full"), nullptr) << Scenes().LastError();
    const SceneObject* crew = Root("Crew");
    const std::string text = SceneWriter::ObjectsText("Part", {crew});
    EXPECT_TRUE(world.Log().Contains(
        LogLevel::Warning,
        "SceneWriter: /objects/0/components/0/fields/anchor: 'Leader' is outside the written "
        "hierarchy; written as null"));
    // The mover's target adds no warning, since it points to Crew's own first child.
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 2u);  // anchor and peer

    scratch_.Write("scenes/Part.json", text);
    // The root moves only now: Full had to load from the old one, and the bare name Part is looked
    // up under the new one.
    Cache().Root(scratch_.Path());
    DetachedScene part = Read("Part");
    ASSERT_EQ(part.roots.size(), 1u);
    auto* mover = part.roots[0]->GetComponent<Mover>();
    EXPECT_FALSE(mover->anchor);
    EXPECT_FALSE(mover->peer);
    // Compared by address: the reference must lead to the child in the copy, not to the one in the
    // loaded scene.
    EXPECT_EQ(mover->target.Get(), &part.roots[0]->Child(0));
}

TEST_F(RoundTripTest, SavedTemplateAndAssetLoadAsTheSame) {
    auto* tmpl = Cache().Get<ObjectTemplate>("templates/Follower");
    auto* settings = Assets::Load<Settings>("settings/Shared");
    ASSERT_NE(tmpl, nullptr);
    ASSERT_NE(settings, nullptr);
    // Changed in memory only, so a copy that reads -3 shows that the text came from the object and
    // not from its file.
    settings->counter = -3;
    scratch_.Write("templates/Copy.json", SceneWriter::TemplateText(*tmpl->Prototype()));
    scratch_.Write("settings/Copy.json", SceneWriter::AssetText(*settings));
    Cache().Root(scratch_.Path());

    auto* tmplCopy = Cache().Get<ObjectTemplate>("templates/Copy");
    auto* settingsCopy = Assets::Load<Settings>("settings/Copy");
    ASSERT_NE(tmplCopy, nullptr);
    ASSERT_NE(settingsCopy, nullptr);
    Comparer compare;
    compare.Pair(*tmpl->Prototype(), *tmplCopy->Prototype());
    compare.Objects(*tmpl->Prototype(), *tmplCopy->Prototype());
    EXPECT_EQ(settingsCopy->counter, -3);
    EXPECT_EQ(settingsCopy->label, settings->label);
    EXPECT_EQ(settingsCopy->tint, settings->tint);
    EXPECT_EQ(settingsCopy->other.Get(), settings->other.Get());
}

}  // namespace
}  // namespace datatest
