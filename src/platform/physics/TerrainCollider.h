#pragma once
// Ground shaped by a height map, on Bullet's heightfield. The map covers one metre by one metre
// around the object's origin, its heights from 0 (the object's own height) up to one metre, all
// times the object's scale: a scale of (512, 40, 512) makes a 512 m square of land up to 40 m high.
// The terrain mesh a MeshRenderer names the same way ("mesh": the height map's name) lies on it
// exactly. Without a height map it is flat. Contacts, triggers, layers and ray casts work as for
// every collider; a ray that starts under the ground meets nothing, as one starting inside a box.
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/physics/Collider.h"

class HeightMap;

class TerrainCollider : public Collider {
public:
    TerrainCollider();
    ~TerrainCollider() override;

    // The height map's name: meshes/NAME.pgm under an asset root. One that cannot be loaded is
    // refused with the reason and the collider keeps what it had.
    const std::string& heightMap() const { return name_; }
    Result<> setHeightMap(std::string name);
    // Heights made in code (a generated map) instead of a file; the name reads empty.
    void setHeights(std::shared_ptr<const HeightMap> heights);
    const std::shared_ptr<const HeightMap>& heights() const { return heights_; }

    Vec3 shapeOrigin() const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

private:
    std::string name_;
    std::shared_ptr<const HeightMap> heights_;
};
