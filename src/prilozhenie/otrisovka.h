#pragma once
// How the window is drawn. With a graphics card Qt Quick draws through
// OpenGL. Where OpenGL itself is drawn by the processor (Mesa's llvmpipe in
// a virtual machine, a remote desktop, a computer without a driver), Qt's
// software renderer costs a fraction of it: it repaints only what changed,
// the picture, where OpenGL redraws the whole window for every frame.

#include <string_view>

namespace vorelan {

// Whether an OpenGL renderer string names a rasterizer that runs on the
// processor.
bool programmnyy_rasterizator(std::string_view renderer);

// Asks OpenGL for its renderer and, when it is drawn by the processor,
// makes Qt Quick use its software renderer. The question is asked in a
// child process with an application object of its own: asking loads the
// OpenGL driver, and with Mesa's llvmpipe LLVM itself, some 55 MB that
// would stay in this process for nothing. Call before the application
// object exists, with the process's arguments; no thread may run yet. A
// renderer named through QT_QUICK_BACKEND or QSG_RHI_BACKEND is left as
// chosen. Returns whether the software renderer was chosen.
bool vybrat_otrisovku(int argc, char **argv);

// Where the platform gives no display timing (X11 without a compositor's
// frame timing, the offscreen platform), Qt delivers a window's update
// request 5 ms after it is asked for, to gather other events meanwhile, and
// every picture of the phone waited that long before it was painted. The
// request is delivered at the next turn of the event loop instead. A value
// set in QT_QPA_UPDATE_IDLE_TIME stays. Call before the application object
// exists.
void risovat_bez_ozhidaniya();

} // namespace vorelan
