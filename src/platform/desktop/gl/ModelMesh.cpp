/*
 * Sets up one vertex array per model that reads two array buffers: the model's own vertices, and
 * the shared instance buffer owned by the caller. upload() records both layouts once; after that
 * only the instance pointers move, through pointInstances(), before a draw.
 */
#include "platform/desktop/gl/ModelMesh.h"

#include <epoxy/gl.h>

#include <cstddef>

ModelMesh::~ModelMesh() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

// Six vec4s cover the 96 bytes of an Instance: locations 2 to 5 the matrix columns, 6 the colour
// (from byte 64), 7 the params (from byte 80). The pointers go into the bound vertex array, so
// that must be this mesh's.
void ModelMesh::pointInstances(std::size_t byteOffset) {
    const GLsizei stride = sizeof(Instance);
    for (int i = 0; i < 6; ++i)
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(byteOffset + sizeof(float) * 4 * i));
}

std::unique_ptr<ModelMesh> ModelMesh::upload(Model model, unsigned instanceVbo) {
    std::unique_ptr<ModelMesh> m(new ModelMesh);
    using V = Model::Vertex;
    glGenVertexArrays(1, &m->vao_);
    glBindVertexArray(m->vao_);
    glGenBuffers(1, &m->vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, m->vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.vertices.size() * sizeof(V)), model.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offsetof(V, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offsetof(V, nx)));
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offsetof(V, r)));
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offsetof(V, u)));
    glGenBuffers(1, &m->ibo_);
    // The vertex array remembers this binding, so a draw needs no index buffer bound by hand.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.indices.size() * sizeof(std::uint32_t)),
                 model.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (int i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(2 + i);
        // Advances once an instance and not once a vertex.
        glVertexAttribDivisor(2 + i, 1);
    }
    pointInstances(0);
    glBindVertexArray(0);
    // The kept model has neither vertices nor indices; its primitives' ranges now refer to the
    // GPU's index buffer.
    model.vertices = {};
    model.indices = {};
    m->model_ = std::move(model);
    return m;
}
