#pragma once

#include <QDateTime>

class Database;

// The demo data set, in French: clients with stores and rebates, a catalogue of 300 articles
// with EAN-13 codes over four VAT rates, payment methods, waiting orders, pending invoices,
// unpaid (some past-due) invoices and a cost catalogue. Made by code, the same every time
// for a given day: dates are placed relative to "now".
class SeedData
{
public:
    static void load(const Database &database, const QDateTime &now);

    // The 13th digit of an EAN-13 code whose first twelve digits are given.
    static int eanCheckDigit(const QString &twelveDigits);
};
