/*
 * Keeps the process-wide slot table behind object ids. Construction takes a freed slot or appends
 * one, and destruction empties it and raises its generation, so ids handed out earlier stop
 * resolving.
 */
#include "platform/core/Object.h"

#include <utility>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Reflection.h"
#include "platform/core/TypeBuilder.h"

namespace platform {
namespace {

// Process-wide: handles must resolve without knowing which engine made the object.
struct ObjectTable {
    // Slot 0 is a placeholder, so real objects start at index 1 and index 0 can mean none.
    std::vector<detail::ObjectTableSlot> slots{detail::ObjectTableSlot{}};
    std::vector<uint32_t> freeList;
    size_t live = 0;
    uint64_t made = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    ObjectTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(detail::ObjectTableSlot{});
        // Growing the vector may move its storage, so the mirrors that Resolve reads are refreshed
        // here. Reusing a freed slot moves nothing.
        slots_ = t.slots.data();
        slotCount_ = uint32_t(t.slots.size());
    }
    t.slots[index].object = this;
    id_ = ObjectId{index, t.slots[index].generation};
    serial_ = ++t.made;
    ++t.live;
}

Object::~Object() {
    ObjectTable& t = Table();
    detail::ObjectTableSlot& s = t.slots[id_.index];
    PLATFORM_ASSERT(s.object == this, "object table corrupted");
    // For example, slot 5 at generation 1 goes to 2 here, so an old id {5, 1} no longer matches.
    s.object = nullptr;
    --t.live;
    // A slot whose generation would wrap is retired, so an old handle can never match again.
    if (++s.generation != 0) t.freeList.push_back(id_.index);
}

void Object::TakeHandlesOf(Object& old) {
    ObjectTable& t = Table();
    std::swap(id_, old.id_);
    std::swap(serial_, old.serial_);
    // Both slots keep their generations, so existing ids still match: if this was {7, 1} and old
    // {3, 2}, an id {3, 2} now finds this. Destroying old later frees slot 7.
    t.slots[id_.index].object = this;
    t.slots[old.id_.index].object = &old;
}

size_t Object::LiveCount() {
    return Table().live;
}
// Counts the placeholder and freed slots too, so it bounds the indexes for SlotObject, which gives
// null for empty ones.
size_t Object::SlotCount() {
    return Table().slots.size();
}
Object* Object::SlotObject(size_t index) {
    return Table().slots[index].object;
}

}  // namespace platform

void platform::Object::Reflect(Reflector<Object>&) {}

PLATFORM_REGISTER_TYPE(platform::Object)
