#pragma once
// Delayed calls, repeating calls, delayed destroys and stepped routines, all on game ticks.
// A wait falls due in the first frame whose game time reaches its due tick; waits fall due in order
// of due tick, ties in order of scheduling; nothing runs inside the call that schedules it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class Behaviour;
class SceneObject;
struct HandlerInfo;

class Scheduler {
public:
    static Scheduler& get();

    // Calls: `handler` is a registered no-argument handler of the behaviour's class.
    bool invoke(Behaviour& b, std::string_view handler, float delaySeconds, float repeatSeconds, bool repeating);
    void cancel(const Behaviour& b, std::string_view handler);
    void cancelAll(const Behaviour& b);
    bool isInvoking(const Behaviour& b, std::string_view handler) const;
    void destroyLater(SceneObject& object, float delaySeconds);

    // Routines.
    RoutineHandle start(Behaviour& owner, Routine routine);
    void stop(RoutineHandle h);
    bool isRunning(RoutineHandle h) const;
    void waitSeconds(Routine::Handle h, float seconds);
    void waitNextFrame(Routine::Handle h);
    void waitEndOfFrame(Routine::Handle h);

    // Frame steps (called by the engine).
    void runDue();         // step 4
    void runEndOfFrame();  // step 5, first part
    void clear();

    std::size_t pendingCount() const { return heap_.size(); }
    std::size_t routineCount() const;

private:
    enum class Kind : std::uint8_t { Call, Routine, Destroy };
    struct Entry {
        std::int64_t due;
        std::uint64_t seq;
        std::int64_t frame;  // frame in which it was scheduled
        std::uint32_t slot;
        std::uint32_t gen;
        Kind kind;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };
    struct CallSlot {
        Ref<Behaviour> owner;
        const HandlerInfo* handler = nullptr;
        Ref<SceneObject> target;   // for delayed destroys
        std::int64_t repeat = -1;  // ticks between repeats; -1 once
        std::uint32_t gen = 0;
        bool used = false;
    };
    struct RoutineSlot {
        Routine::Handle h;
        Ref<Behaviour> owner;
        std::uint32_t gen = 0;
        bool used = false;
        bool running = false;
        bool stopped = false;
        bool waiting = false;
    };

    std::uint32_t allocCall();
    void freeCall(std::uint32_t slot);
    void push(Kind kind, std::uint32_t slot, std::uint32_t gen, std::int64_t due);
    void resume(std::uint32_t slot);
    void destroyRoutine(std::uint32_t slot);
    RoutineSlot* slotOf(Routine::Handle h);

    std::vector<Entry> heap_;
    std::vector<Entry> deferred_;
    std::vector<CallSlot> calls_;
    std::vector<std::uint32_t> freeCalls_;
    std::vector<RoutineSlot> routines_;
    std::vector<std::uint32_t> freeRoutines_;
    std::vector<RoutineHandle> endOfFrame_;
    std::vector<RoutineHandle> endOfFrameRunning_;
    std::uint64_t seq_ = 0;
};
