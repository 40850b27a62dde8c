#pragma once

#include <QByteArray>

// A real PDF made for a test, `pages` pages long, each page numbered.
namespace TestPdf {
QByteArray bytes(int pages);
}
