/*
 * Turns marker objects below this one into the control points of a spline and has the spline
 * rebuild its path. Sections are taken in child order, and the markers of each are sorted by
 * distance from the last point laid before it. The order of sections therefore shapes the track,
 * while the order of markers inside one does not, apart from ties.
 */
#include "game/track/MapManager.h"

#include <algorithm>
#include <string>

#include "game/track/SplineController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"

namespace Korvane {

using platform::Vector3;

void MapManager::OnStart() {
    GenerateLevel();
}

void MapManager::SortPoints(const Vector3& start, std::vector<Vector3>& points) {
    // Squared distances order the same way and skip the roots.
    std::sort(points.begin(), points.end(), [&start](const Vector3& a, const Vector3& b) {
        return (a - start).SqrMagnitude() < (b - start).SqrMagnitude();
    });
}

void MapManager::GenerateLevel() {
    SplineController* track = spline.Get();
    if (!track) {
        std::string error = "MapManager '";
        error.append(Owner().Name()).append("': no spline set; the track is not generated");
        platform::Console::Error(error);
        return;
    }
    // This is the track's own list, so a map without markers leaves the track with no control
    // points.
    std::vector<OrientedPoint>& points = track->controlPoints;
    points.clear();
    std::vector<Vector3> markers;
    const platform::SceneObject& map = Owner();
    for (size_t s = 0; s < map.ChildCount(); ++s) {
        const platform::SceneObject& section = map.Child(s);
        markers.clear();
        for (size_t m = 0; m < section.ChildCount(); ++m) {
            const platform::SceneObject& marker = section.Child(m);
            if (marker.Name().find("Path_") != std::string::npos)
                markers.push_back(marker.GetTransform().Position());
        }
        // A lone marker needs no sorting, so a first section with just one sets the start without
        // a warning.
        if (markers.size() >= 2) {
            Vector3 start;
            if (!points.empty()) {
                // Measured from the last point's position, not from the tip of its handle.
                start = points.back().pos;
            } else {
                // Nothing to measure from yet: the map's own position stands in for the
                // track's start, which a well-made level gives as a single-marker section.
                start = map.GetTransform().Position();
                std::string warning = "MapManager '";
                warning.append(map.Name()).append("': section '").append(section.Name());
                warning.append("' is the first with markers and holds ");
                warning.append(std::to_string(markers.size()));
                warning.append(" (one expected); sorted from the map's position");
                platform::Console::Warning(warning);
            }
            SortPoints(start, markers);
        }
        // Five sorted markers m0 to m4 give m0 with handle m1 - m0, m2 with handle m3 - m2, and m4
        // with a zero handle. Handles are stored as offsets because the spline adds them to the
        // position.
        size_t i = 0;
        for (; i + 1 < markers.size(); i += 2)
            points.emplace_back(markers[i], markers[i + 1] - markers[i]);
        if (i < markers.size()) points.emplace_back(markers[i], Vector3());
    }
    // The spline also builds its path in its own OnStart; with this call the result is the same
    // whichever of the two starts first.
    track->UpdatePathPoints();
}

void MapManager::Reflect(platform::Reflector<MapManager>& r) {
    r.Field("spline", &MapManager::spline, "the track whose control points are replaced")
        .Method("GenerateLevel", &MapManager::GenerateLevel);
}

}  // namespace Korvane

PLATFORM_REGISTER_TYPE(Korvane::MapManager)
