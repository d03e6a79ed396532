#pragma once
// One linked GL shader program, built from vertex and fragment source. Needs a current GL context.
#include <string>

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure `error` holds the driver's message.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    unsigned id() const { return id_; }
    // Looked up once at set-up, never per frame.
    int uniform(const char* name) const;

private:
    unsigned id_ = 0;
};
