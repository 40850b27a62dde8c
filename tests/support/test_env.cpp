#include "support/test_env.h"

#include "core/key_value_store.h"

#include <QStandardPaths>

namespace TestEnv {

void isolateKeyValueStore() {
    QStandardPaths::setTestModeEnabled(true);
    KeyValueStore& store = KeyValueStore::instance();
    const QString testFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (!store.filePath().startsWith(testFolder))
        qFatal("KeyValueStore::instance() was opened before TestEnv::isolateKeyValueStore()");
    store.clear();
}

} // namespace TestEnv
