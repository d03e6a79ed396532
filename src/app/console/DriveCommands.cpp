#include "app/console/DriveCommands.h"

#include <cmath>
#include <optional>

#include "app/autoplay/Autopilot.h"
#include "app/console/ExpressionEvaluator.h"
#include "app/console/ValueFormat.h"
#include "app/console/ValueParser.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
using Result = Console::Result;
using Words = std::vector<ConsoleWord>;

constexpr float kDefaultDriveSeconds = 120;
// A drive's limit in game time is bounded like the frames of any other command.
constexpr float kMaxDriveSeconds = static_cast<float>(Console::kMaxFrames / 60);
constexpr float kProbeHeight = 200;  // metres above a point that a ground probe starts from

// The ground under a point, within two probe heights below it.
std::optional<float> groundBelow(Vec3 from, const SceneObject* ignore) {
    return Physics::groundBelow(from, kProbeHeight * 2, ignore);
}

Result targetOf(const ConsoleWord& w, SceneObject*& out) {
    out = nullptr;
    if (w.quoted || !ValueParser::isExpression(w.text)) return Result::error("not an object '" + w.text + "'");
    Evaluation ev = ExpressionEvaluator::evaluate(w.text);
    if (!ev.held()) return ev;
    if (ev.value.kind == ValueKind::Component && ev.value.component)
        out = &ev.value.component->object();
    else if (ev.value.kind == ValueKind::Object)
        out = ev.value.object.get();
    else if (ev.value.kind != ValueKind::None)
        return Result::error(w.text + " is not an object");
    if (!out) return Result::failed(w.text + " is none");
    return Result::ok();
}

Result playerCar(SceneObject*& car) {
    car = Autopilot::playerCar().get();
    if (!car) return Result::error("no active object tagged \"Player\" to move");
    return Result::ok();
}

// Puts the player car at the target's x and z, as high above the ground there as it is above the
// ground now, rotation unchanged and at rest. Its contacts happen on the next physics step.
Result cmdTeleport(Console& console, const Words& w) {
    if (w.size() != 2) return console.usageError(w[0].text);
    SceneObject* target = nullptr;
    if (Result r = targetOf(w[1], target); r.outcome != Result::Outcome::Ok) return r;
    SceneObject* car = nullptr;
    if (Result r = playerCar(car); r.outcome != Result::Outcome::Ok) return r;

    Vec3 from = car->position();
    Vec3 to = target->position();
    std::optional<float> groundHere = groundBelow(from + Vec3{0, kProbeHeight, 0}, car);
    std::optional<float> groundThere = groundBelow(Vec3{to.x, to.y + kProbeHeight, to.z}, car);
    float clearance = groundHere ? from.y - *groundHere : 0;
    float y = groundThere ? *groundThere + clearance : from.y;
    car->setPosition({to.x, y, to.z});
    if (auto body = car->getComponent<Rigidbody>(); body && !body->isKinematic()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    return Result::ok();
}

// The autopilot drives the player car until it is within 3 m of the target (in the ground plane).
Result cmdDriveTo(Console& console, const Words& w) {
    if (w.size() != 2 && w.size() != 3) return console.usageError(w[0].text);
    float limit = kDefaultDriveSeconds;
    if (w.size() == 3) {
        Value v;
        if (w[2].quoted || !ValueParser::parseNumber(w[2].text, v) || !(v.number() > 0) ||
            v.number() > kMaxDriveSeconds)
            return Result::error("drive-to: SECONDS must be a positive number up to " +
                                 std::to_string(static_cast<int>(kMaxDriveSeconds)) + ", not '" + w[2].text + "'");
        limit = static_cast<float>(v.number());
    }
    SceneObject* target = nullptr;
    if (Result r = targetOf(w[1], target); r.outcome != Result::Outcome::Ok) return r;
    SceneObject* car = nullptr;
    if (Result r = playerCar(car); r.outcome != Result::Outcome::Ok) return r;

    Autopilot pilot;
    if (!pilot.begin(*car, target->position())) return Result::error("the player car has no VehicleController");
    console.openLogWindow();
    const double start = Time::gameTime();
    // Game time is what the limit counts; a frame cap keeps a stopped clock from hanging the script.
    const std::int64_t frameCap = static_cast<std::int64_t>(std::ceil(limit * 60.0)) * 20;
    Ref<SceneObject> targetRef(target);
    for (std::int64_t frame = 0; frame < frameCap; ++frame) {
        if (!targetRef || !Autopilot::playerCar()) break;
        if (pilot.arrived()) {
            pilot.release();
            return Result::ok();
        }
        if (Time::gameTime() - start >= limit) break;
        pilot.steer();
        console.runFramesInWindow(1);
    }
    pilot.release();
    if (!targetRef) return Result::failed("drive-to " + w[1].text + ": the target was destroyed on the way");
    if (!Autopilot::playerCar()) return Result::failed("drive-to " + w[1].text + ": the player car is gone");
    char left[32];
    std::snprintf(left, sizeof left, "%.1f", static_cast<double>(pilot.distanceLeft()));
    return Result::failed("drive-to " + w[1].text + ": not there after " + ValueFormat::format(Value::of(limit)) +
                          " s of game time (" + left + " m left)");
}
}  // namespace

void DriveCommands::add(Console& console) {
    console.addCommand("teleport",
                       {"teleport TARGET", "put the player car at that object's x and z, at its present clearance"},
                       cmdTeleport);
    console.addCommand("drive-to",
                       {"drive-to TARGET [SECONDS]",
                        "let the autopilot drive the player car to within 3 m of TARGET (default " +
                            std::to_string(static_cast<int>(kDefaultDriveSeconds)) + " s of game time, at most " +
                            std::to_string(static_cast<int>(kMaxDriveSeconds)) + ")"},
                       cmdDriveTo);
}
