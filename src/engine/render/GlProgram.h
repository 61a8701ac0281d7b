// A linked OpenGL ES shader program built from two sources, with its compile and link logs sent to the
// engine's log. Needs a current context.
#pragma once

#include <string>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Returns false (and logs the driver's message) when a stage does not compile or the program does not link.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
  unsigned id() const { return id_; }
  int Uniform(const char* name) const;
  void Use() const;

 private:
  unsigned id_ = 0;
};

}  // namespace engine
