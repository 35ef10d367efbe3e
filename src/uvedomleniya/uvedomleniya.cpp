#include "uvedomleniya.h"

#include <QGuiApplication>

namespace vorelan {

Uvedomleniya::Uvedomleniya(const QString &adres_shiny)
    : uvedomitel_(adres_shiny), priyom_([this](Sobytie s) {
          // A window of the program has the keyboard: the user is looking at it.
          uvedomitel_.vypolnit(reshit(s, QGuiApplication::focusWindow() != nullptr));
      })
{
}

} // namespace vorelan
