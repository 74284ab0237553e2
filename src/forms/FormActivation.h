#pragma once

#include "forms/Activation.h"

#include <QObject>

#include <cstdint>
#include <memory>

class QWidget;
class TForm;

// The program's windows under the one activation policy: the glue between
// Qt's windows and Activation, which knows nothing of Qt.

extern Activation activation;

// The policy's ids are the windows' pointers.
Activation::Window idOf(const QWidget *window);
TForm *formOf(Activation::Window id);

// Milliseconds on a steady clock, the policy's time.
std::int64_t steadyMs();

// An application-wide event filter: keys typed between asking for a window's
// activation and the window system's hand-off go to the window asked for.
std::unique_ptr<QObject> newKeyHandOff();
