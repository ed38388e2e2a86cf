// Start-up figures of this process, read from /proc (Linux): the time since
// the process started and its resident memory. For the start-up report that
// the start-up benchmark compares with the bare SDL2 + OpenGL floor. Any
// thread; a value that cannot be read is -1.
#pragma once

namespace simit {

double sinceProcessStart_ms();
long resident_kb();

}  // namespace simit
