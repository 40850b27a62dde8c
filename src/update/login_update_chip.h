#pragma once

class ControllerRegistry;
class QWidget;
class InstallService;
struct UpdateSources;

// The update chip as the login screen shows it, for the running version and the install server
// of the registry's settings. A check that fails is shown on `screen` as a transient error and taken as
// version "0.0.0", so nothing is offered; an install server address that may not be used is
// shown the same way and leaves the chip in its error state. Null, with a console line, when
// no install server is set.
QWidget* createLoginUpdateChip(ControllerRegistry& registry, QWidget* screen, QWidget* parent);

UpdateSources loginUpdateSources(QWidget* screen, const InstallService& service);
