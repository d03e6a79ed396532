// A terrain as the window draws it (tests/assets/scenes/terrain_drive.json under Xvfb): the drawn
// ground lies where its collider holds the car up, seen through white probes put just above and
// just below the collider's surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "DisplayRequired.h"
#include "FreshRun.h"
#include "PinLoadedLibraries.h"

#include "app/window/WindowHost.h"
#include "platform/core/Log.h"
#include "platform/media/Camera.h"
#include "platform/media/Material.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/render/FrameCapture.h"

namespace {
class TerrainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false, false);
        HostOptions o;
        o.prefsPath = ":memory:";
        o.assetRoots = {CURBSIDE_TEST_ASSETS};
        o.scene = "terrain_drive";
        host = std::make_unique<WindowHost>(o);
        std::string why;
        if (!host->start(why)) {
            if (!host->window().isOpen() && !displayRequired()) GTEST_SKIP() << why;
            FAIL() << why;
        }
        pinLoadedLibraries();
    }
    void TearDown() override {
        host.reset();
        Log::setEcho(true, false);
    }
    void picture() {
        host->draw();
        host->window().drawableSize(w, h);
        FrameCapture::read(w, h, px);
    }
    bool white(glm::vec2 at) const {
        const std::uint8_t* p =
            &px[(static_cast<std::size_t>(at.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(at.x)) * 4];
        return p[0] > 240 && p[1] > 240 && p[2] > 240;
    }
    glm::vec2 project(Vec3 p) const {
        glm::vec4 c = host->sceneRenderer().viewProjection() * glm::vec4(p.x, p.y, p.z, 1);
        return {(c.x / c.w * 0.5f + 0.5f) * static_cast<float>(w), (0.5f - c.y / c.w * 0.5f) * static_cast<float>(h)};
    }
    SceneObject& probe(Vec3 at) {
        SceneObject& o = host->engine().createObject("Probe");
        o.setPosition(at);
        Material glow;
        glow.emissive = true;
        o.addComponent<MeshRenderer>().setMaterial(glow);
        return o;
    }

    FreshRun fresh;
    std::unique_ptr<WindowHost> host;
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
};
}  // namespace

TEST_F(TerrainWindowTest, TheDrawnGroundLiesOnItsCollider) {
    for (int i = 0; i < 5; ++i) host->frame(1.0 / 60, false);
    picture();
    if (const char* dir = std::getenv("CURBSIDE_TEST_PICTURES")) {
        std::string why;
        host->screenshot(std::string(dir) + "/terrain.png", why);
    }
    // Along the track and off it: the ramp's slope and plateau, the dip, the swells, a hillside.
    const float spots[][2] = {{0, -170}, {0, -110}, {0, -80}, {0, 40}, {0, 110}, {-40, -120}, {45, -60}, {30, 20}};
    int seen = 0;
    for (const auto& spot : spots) {
        SCOPED_TRACE(testing::Message() << spot[0] << ", " << spot[1]);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({spot[0], 100, spot[1]}, {0, -1, 0}, 200, 1, hit));
        const Vec3 ground = hit.point;
        // Where the camera's view of the spot is blocked by a hill on the way, there is nothing to see.
        const Vec3 eye = Camera::main()->object().position();
        const Vec3 above = ground + Vec3{0, 1.2f, 0};
        if (Physics::raycast(eye, above - eye, (above - eye).length() - 1, 1, hit)) continue;
        const glm::vec2 at = project(ground);
        ASSERT_TRUE(at.x > 2 && at.x < w - 2 && at.y > 2 && at.y < h - 2) << at.x << ", " << at.y;
        ++seen;

        SceneObject& over = probe(above);
        picture();
        EXPECT_TRUE(white(project(above))) << "a box a metre above the ground shows";
        host->engine().destroyNow(over);
        SceneObject& under = probe(ground - Vec3{0, 1.2f, 0});
        picture();
        EXPECT_FALSE(white(project(ground - Vec3{0, 1.2f, 0}))) << "a box a metre under the ground is hidden by it";
        host->engine().destroyNow(under);
    }
    EXPECT_GE(seen, 5);
}
