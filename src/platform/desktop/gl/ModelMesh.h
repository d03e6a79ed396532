#pragma once
// A model's vertex and index buffers on the GPU, with the model itself (its nodes, primitives and
// bounds) kept beside them; the vertices are dropped once uploaded. Each primitive of a model is a
// range of its one index buffer, drawn instanced: one instance a renderer that shows it. Needs a
// current GL 3.3 core context.
#include <memory>

#include "platform/core/Result.h"
#include "platform/media/Model.h"

class ModelMesh {
public:
    // One instance of a primitive as the model program reads it (locations 2 to 7).
    struct Instance {
        float model[16];
        float colour[4];
        float params[4];  // x: emissive
    };

    ~ModelMesh();
    ModelMesh(const ModelMesh&) = delete;
    ModelMesh& operator=(const ModelMesh&) = delete;

    // Uploads `model` (read with its vertices); `instanceVbo` is the buffer the instances come from.
    static std::unique_ptr<ModelMesh> upload(Model model, unsigned instanceVbo);
    const Model& model() const { return model_; }
    unsigned vao() const { return vao_; }
    // Points the instance attributes at `byteOffset` into the instance buffer bound as the array buffer.
    static void pointInstances(std::size_t byteOffset);

private:
    ModelMesh() = default;
    Model model_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};
