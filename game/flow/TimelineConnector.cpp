/*
 * Binds the tracks of a timeline to scene objects by role name, then plays it on request. OnStart
 * settles which player to use and hands over to ConnectTrack, which pairs each timeline output
 * with a filler from `elements`. StartAnimation only plays, so it relies on the bindings OnStart
 * has already made.
 */
#include "game/flow/TimelineConnector.h"

#include "platform/anim/TimelineAsset.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"

namespace Korvane {

void TimelineConnector::StartAnimation() {
    if (platform::TimelinePlayer* player = director.Get()) player->Play();
}

void TimelineConnector::OnStart() {
    if (!director && level) {
        platform::SceneObject& root = level->Owner();
        // Child order decides: the first direct child with a player wins, and deeper descendants
        // are not searched. If no child has one, `director` stays unset and StartAnimation does
        // nothing.
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            director = root.Child(i).GetComponent<platform::TimelinePlayer>();
            if (director) {
                ConnectTrack();
                return;
            }
        }
    } else if (director) {
        ConnectTrack();
    } else {
        platform::Console::Warning("TIMELINE CONNECTOR: No Timeline Player or Level found!");
    }
}

void TimelineConnector::ConnectTrack() {
    // Both callers have checked `director`, so it is dereferenced without a test.
    platform::TimelinePlayer& player = *director;
    const platform::TimelineAsset* timeline = player.timeline.Get();
    if (!timeline) return;
    // Each filler serves one track: two tracks of one name need two fillers of that name.
    std::vector<TimelineFiller> open = elements;
    // With one filler "Hero" and two tracks "Hero", the first track takes the filler and the
    // second finds none left, so it gets no binding here.
    for (size_t k = 0; k < timeline->OutputCount(); ++k) {
        const platform::TimelineOutput output = timeline->Output(k);
        for (auto it = open.begin(); it != open.end(); ++it) {
            platform::SceneObject* bound = it->boundObject.Get();
            if (it->name != output.streamName || !bound) continue;
            platform::Component* driven = bound->FindComponent(*output.outputType);
            // A filler whose object lacks the component type this track drives is passed over but
            // stays open, so a later track of the same name can still take it.
            if (!driven) continue;
            player.SetBinding(output.track, driven);
            if (output.source->kind == platform::TimelineTrack::Kind::VirtualCamera) {
                for (const platform::TimelineClip& shot : output.source->clips) {
                    if (!shot.camera.empty())
                        player.SetReferenceValue(shot.camera, it->virtualCamera.Get());
                }
            }
            // Erasing invalidates `it`, so the filler's camera has to be read before this and the
            // loop left right after.
            open.erase(it);
            break;
        }
    }
}

void TimelineConnector::Reflect(platform::Reflector<TimelineConnector>& r) {
    r.Field("director", &TimelineConnector::director,
            "the timeline's player; when unset, taken from the first direct child of `level` that "
            "has one")
        .Field("level", &TimelineConnector::level, "the level's root")
        .Field("elements", &TimelineConnector::elements, "the roles, in order")
        .Method("StartAnimation", &TimelineConnector::StartAnimation);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::TimelineConnector)
