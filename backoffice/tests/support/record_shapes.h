#pragma once

#include <QJsonObject>
#include <QStringList>

// The cash desk's reading rules for each record: which members must be there and of which
// kind. Written from the interface, not from the server, so that a wrong answer shows up here.
enum class Record {
    Client, Store, Rebate, CascadeRebate, Vat, Article, Order, OrderLine, InvoicePending,
    InvoicePendingLine, Invoice, PaymentType, Payment, CashRegister, CashRegisterLine, Cost
};

// Every way the object breaks its record's rules (nested records included); empty when none.
QStringList shapeErrors(const QJsonObject &object, Record record);
