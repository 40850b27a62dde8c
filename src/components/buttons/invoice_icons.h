#pragma once

#include <QColor>
#include <QIcon>

// The icons of the unpaid invoices' buttons and of the PDF viewer.
namespace InvoiceIcons {

// A page with a folded corner and "PDF" across it.
QIcon pdf(const QColor& color, int size);
// An envelope.
QIcon email(const QColor& color, int size);
// An arrow pointing left.
QIcon back(const QColor& color, int size);

} // namespace InvoiceIcons
