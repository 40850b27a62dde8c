#pragma once

// Test set-up shared by the test executables.
namespace TestEnv {

// Points the key-value store of every registry at Qt's test location
// (~/.qttest/config/<test name>/) and empties it, so that no test reads or wipes the session
// of the person running them. Call it first in initTestCase(), before any registry is built.
void isolateKeyValueStore();

} // namespace TestEnv
