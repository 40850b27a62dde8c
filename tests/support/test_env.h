#pragma once

// Test set-up shared by the test executables.
namespace TestEnv {

// Points KeyValueStore::instance() at Qt's test location (~/.qttest/config/<test name>/)
// and empties it, so that no test reads or wipes the session of the person running them.
// Call it first in initTestCase(), before anything touches KeyValueStore::instance()
// (an ApiService request or a login does); it stops the run if the store was already opened
// elsewhere.
void isolateKeyValueStore();

} // namespace TestEnv
