/*
 * Switches Qt to its test paths first, so the file removed is the tests' own.
 */
#include "support/test_env.h"

#include "core/key_value_store.h"

#include <QFile>
#include <QStandardPaths>

namespace TestEnv {

void isolateKeyValueStore() {
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(KeyValueStore::defaultPath());
}

} // namespace TestEnv
