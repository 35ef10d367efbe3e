#pragma once

class QQmlApplicationEngine;

namespace vorelan {

// Loads the program's window into `dvizhok`. The QML module is found by its
// import path, so its documents see the module whole, singletons included.
void zagruzit_okno(QQmlApplicationEngine &dvizhok);

// The whole program: application, engine, root document, event loop.
// Returns the event loop's exit code.
int zapusk(int argc, char *argv[]);

} // namespace vorelan
