#pragma once

#include "forms/Activation.h"

#include <QByteArray>
#include <QDebug>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

// The program's windows under the one activation policy: the glue between
// Qt's windows and Activation, which knows nothing of Qt.

extern Activation activation;

// The policy's ids are the windows' pointers.
Activation::Window idOf(const QWidget *window);
QWidget *formOf(Activation::Window id);

// What the windows tell the policy and what it answers, printed on the
// standard error when RIVANELLE_TRACE_ACTIVATION is set, for when keys land in
// the wrong window.
bool tracingActivation();
struct TraceLine
{
    QString text;
    ~TraceLine();
};
// The line is printed once the whole statement is done.
QDebug traceLine(TraceLine &&line = {});
#define ACTIVATION_TRACE if (!tracingActivation()) {} else traceLine()
// A window's name in that trace ("-" for none).
QByteArray nameOf(Activation::Window id);

// Milliseconds on a steady clock, the policy's time.
std::int64_t steadyMs();

// An application-wide event filter: keys typed between asking for a window's
// activation and the window system's hand-off go to the window asked for.
std::unique_ptr<QObject> newKeyHandOff();
