/*
 * Lays a row of dots from the player's car to the pick-up of an accepted ride and hides them as
 * the car passes. Each update asks shownPickup which pick-up applies; a change clears the old dots
 * and plans a way, and after that the car's position retires dots and decides whether to plan
 * again. The dot objects are reused: ShowRoute moves and shows the first `placed` of them, and
 * `passed` is the index of the next one to reach. Once the two counts meet, nothing more is done
 * for that pick-up.
 */
#include "freemode/PickupRoute.h"

#include <algorithm>
#include <string>

#include "freemode/FreeModeLevelSelection.h"
#include "freemode/levelLimoSimulator_FreeMode.h"
#include "gameplay/PlayerController.h"
#include "gameplay/levelLimoSimulator.h"
#include "platform/core/Engine.h"
#include "platform/core/Quat.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/paths/RoadNetwork.h"
#include "platform/ui/Image.h"

namespace {
// Squared distance on the ground plane, to be compared with squared limits. Height is left out
// because the dots float dotHeight above the road, which at the default 70 would put them far
// beyond a passDistance of 9.
float across(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
}  // namespace

void PickupRoute::onUpdate() {
    SceneObject* now = shownPickup();
    if (now != pickup.get()) {
        HideRoute();
        pickup = Ref<SceneObject>(now);
        if (now) {
            Ref<PlayerController> player = FreeModeLevelSelection::instance
                                               ? FreeModeLevelSelection::instance->playerInitial
                                               : Ref<PlayerController>();
            if (!player) player = Object::findSingle<PlayerController>();
            // Kept for as long as this pick-up shows, so later updates need not search for the
            // player.
            car_ = player ? Ref<SceneObject>(&player->object()) : Ref<SceneObject>();
            if (SceneObject* car = car_.get()) ShowRoute(car->position(), car->forward(), now->position());
        }
    }
    SceneObject* car = car_.get();
    // Also ends the work for a way that got no dots, for instance when the car starts within
    // clearance: placed stays 0 and no new way is tried for this pick-up.
    if (!pickup || !car || passed >= placed) return;
    passDots(car->position());
    // The count is tested again because passDots may just have retired the last dot. The wait
    // keeps a car that stays off the way from planning a new one every frame.
    if (passed < placed && Time::gameTime() - plannedAt_ >= rerouteAfter && offTheWay(car->position()))
        ShowRoute(car->position(), car->forward(), pickup->position());
}

SceneObject* PickupRoute::shownPickup() {
    FreeModeLevelSelection* offer = FreeModeLevelSelection::instance.get();
    Ref<levelLimoSimulator_FreeMode> ride = offer ? offer->currentLevel : Ref<levelLimoSimulator_FreeMode>();
    if (ride.get() != ride_.get()) {
        // Looked up once a ride, not every frame.
        ride_ = ride;
        SceneObject* level = ride ? ride->Level.get() : nullptr;
        mission_ = level ? level->getComponent<levelLimoSimulator>() : Ref<levelLimoSimulator>();
    }
    // Until it is accepted the ride's level stays hidden; reaching the pick-up reveals the
    // destination, whose own route takes over.
    levelLimoSimulator* mission = mission_.get();
    if (!mission || !mission->object().activeInHierarchy()) return nullptr;
    if (SceneObject* dest = mission->destination.get(); dest && dest->activeSelf()) return nullptr;
    SceneObject* start = mission->start.get();
    return start && start->activeInHierarchy() ? start : nullptr;
}

void PickupRoute::ShowRoute(Vec3 from, Vec3 heading, Vec3 to) {
    // Must run while placed still holds the old count, which says how many dots to hide. It also
    // leaves placed at 0 if the early return below is taken.
    HideRoute();
    if (dots.empty()) makeDots();
    std::vector<Vec3> way{from};
    if (RoadNetwork* net = roads.get()) {
        std::vector<Vec3> along = net->route(from, to, heading);
        way.insert(way.end(), along.begin(), along.end());
    } else {
        way.push_back(to);
    }
    float length = 0;
    for (std::size_t i = 1; i < way.size(); ++i) length += Vec3::distance(way[i - 1], way[i]);
    const float span = length - clearance;
    if (span < 0 || dots.empty()) return;
    // Every `spacing` metres back from the pick-up, the last dot on it and none within `clearance`
    // of the car; a way too long for the dots there are spreads them out.
    const int wanted = static_cast<int>(span / std::max(spacing, 1.0f)) + 1;
    const int count = std::min(wanted, static_cast<int>(dots.size()));
    // With the defaults, a 200 m way has a span of 175 and gets 3 dots, at 80, 140 and 200 m. A
    // 2500 m way wants 42 but gets 32, so the step grows to 2475 / 31, about 79.8 m, and the first
    // dot lands at 25 m. The test for fewer than 2 avoids dividing by zero.
    const float step = count == wanted || count < 2 ? std::max(spacing, 1.0f) : span / static_cast<float>(count - 1);
    float walked = 0;  // distance along the way to the start of segment i
    std::size_t i = 1;
    for (int n = 0; n < count; ++n) {
        const float at = length - static_cast<float>(count - 1 - n) * step;  // along the way
        // The target distance grows with n, so i and walked carry on from the previous dot and the
        // way is walked only once. The bound on i keeps it on the last segment if rounding puts
        // the target past the end.
        while (i + 1 < way.size() && walked + Vec3::distance(way[i - 1], way[i]) < at) {
            walked += Vec3::distance(way[i - 1], way[i]);
            ++i;
        }
        const float seg = Vec3::distance(way[i - 1], way[i]);
        // Two equal points in a row make a segment of no length; its start is used, which avoids
        // dividing by zero.
        const float t = seg > 0 ? std::clamp((at - walked) / seg, 0.0f, 1.0f) : 0.0f;
        const Vec3 p = way[i - 1] + (way[i] - way[i - 1]) * t;
        SceneObject& dot = *dots[static_cast<std::size_t>(n)];
        dot.setPosition({p.x, p.y + dotHeight, p.z});
        dot.setActive(true);
    }
    placed = count;
    passed = 0;
    plannedAt_ = Time::gameTime();
    from_ = from;
}

// Leaves pickup as it is, so after a call from elsewhere onUpdate draws nothing more until the
// shown pick-up changes.
void PickupRoute::HideRoute() {
    for (int n = 0; n < placed && n < static_cast<int>(dots.size()); ++n)
        if (SceneObject* dot = dots[static_cast<std::size_t>(n)].get()) dot->setActive(false);
    placed = 0;
    passed = 0;
}

void PickupRoute::makeDots() {
    Engine& engine = Engine::get();
    // A negative dotCount would turn into a huge size in the cast, so it is raised to 0 first; the
    // loop then makes no dots.
    dots.reserve(static_cast<std::size_t>(std::max(dotCount, 0)));
    for (int n = 0; n < dotCount; ++n) {
        SceneObject& dot = engine.createObject("PickupDot" + std::to_string(n), &object());
        dot.setActive(false);
        dot.layer = mapLayer;
        // Tips the image from upright to flat, so that its local x and y, scaled below, lie along
        // the ground.
        dot.setRotation(Quat::euler(90, 0, 0));
        dot.setLocalScale({dotSize, dotSize, 1});
        dot.addComponent<Image>().colour = colour;
        dots.emplace_back(&dot);
    }
}

void PickupRoute::passDots(Vec3 car) {
    // The furthest dot the car is at passes every dot before it too, so a corner cut still clears
    // the way behind.
    const float reach = passDistance * passDistance;
    // If passed is 2 and the car is near dot 5, upTo becomes 6 and dots 2 to 5 are hidden
    // together.
    int upTo = passed;
    for (int n = passed; n < placed; ++n)
        if (across(dots[static_cast<std::size_t>(n)]->position(), car) <= reach) upTo = n + 1;
    for (; passed < upTo; ++passed) dots[static_cast<std::size_t>(passed)]->setActive(false);
}

bool PickupRoute::offTheWay(Vec3 car) const {
    // The stretches still ahead: from the last dot passed (or where the way began) through each dot left.
    const float far = offRoute * offRoute;
    // A hidden dot keeps its position, so the last one passed still marks where the remaining way
    // begins.
    Vec3 a = passed > 0 ? dots[static_cast<std::size_t>(passed - 1)]->position() : from_;
    for (int n = passed; n < placed; ++n) {
        const Vec3 b = dots[static_cast<std::size_t>(n)]->position();
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float len = dx * dx + dz * dz;
        // Finds the nearest point on the stretch, clamped to its ends. For a stretch from (0, 0)
        // to (60, 0) and a car at (30, 50), t is 0.5 and the squared distance 2500, over the
        // default limit of 1600, so the next stretch is tried.
        const float t = len > 0 ? std::clamp(((car.x - a.x) * dx + (car.z - a.z) * dz) / len, 0.0f, 1.0f) : 0.0f;
        if (across({a.x + dx * t, car.y, a.z + dz * t}, car) <= far) return false;
        a = b;
    }
    return true;
}

REGISTER_CLASS(PickupRoute, Behaviour) {
    c.field("roads", &PickupRoute::roads);
    c.field("colour", &PickupRoute::colour);
    c.field("mapLayer", &PickupRoute::mapLayer);
    c.field("dotHeight", &PickupRoute::dotHeight);
    c.field("dotSize", &PickupRoute::dotSize);
    c.field("spacing", &PickupRoute::spacing);
    c.field("clearance", &PickupRoute::clearance);
    c.field("passDistance", &PickupRoute::passDistance);
    c.field("dotCount", &PickupRoute::dotCount);
    c.field("offRoute", &PickupRoute::offRoute);
    c.field("rerouteAfter", &PickupRoute::rerouteAfter);
    c.field("dots", &PickupRoute::dots);
    c.field("pickup", &PickupRoute::pickup);
    c.field("placed", &PickupRoute::placed);
    c.field("passed", &PickupRoute::passed);
    c.handler("ShowRoute", &PickupRoute::ShowRoute);
    c.handler("HideRoute", &PickupRoute::HideRoute);
}
