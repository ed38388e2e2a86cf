// Start-up figures of this process, read from /proc (Linux): the time since
// the process started (in the kernel's clock ticks, 10 ms apart) and its
// resident memory; and the wall clock in milliseconds, which a launcher that
// noted the time just before starting the process can subtract to the
// microsecond. For the start-up report that
// the start-up benchmark compares with the bare SDL2 + OpenGL floor. Any
// thread; a value that cannot be read is -1.
#pragma once

namespace simit {

double msSinceProcessStart();
long residentKb();
double wallClockMs();

}  // namespace simit
