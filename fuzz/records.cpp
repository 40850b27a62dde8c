// Every record reader on any answer body: a reader may refuse a value (AppError, a JSON type
// error), as the program's requests expect, but never crash or misbehave.
#include "api/http_transport.h"
#include "api/json_answer.h"
#include "core/app_error.h"
#include "models/article.h"
#include "models/cash_register.h"
#include "models/cash_register_line.h"
#include "models/client.h"
#include "models/cost.h"
#include "models/generic_line.h"
#include "models/invoice.h"
#include "models/invoice_pending.h"
#include "models/json_reader.h"
#include "models/order.h"
#include "models/payment.h"
#include "models/payment_type.h"
#include "models/rebate.h"
#include "models/store.h"
#include "models/vat.h"

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

// The refusals ApiService turns into a failure of the request.
template <typename Read> void refusalsAllowed(Read read) {
    try {
        read();
    } catch (const AppError&) {
    } catch (const std::exception&) {
    }
}

template <typename... Records> void readAs(const Json& value) {
    (refusalsAllowed([&] { (void)Records::fromJson(value); }), ...);
    (refusalsAllowed([&] { (void)JsonReader::readList<Records>(value); }), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const HttpAnswer answer{200, QByteArrayLiteral("application/json"),
                            QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))};
    Json value;
    try {
        value = JsonAnswer::parse(answer);
    } catch (const AppError&) {
        return 0;
    }
    readAs<Article, CashRegister, CashRegisterLine, Client, Cost, GenericLine, OrderLine, InvoicePendingLine,
           Invoice, InvoicePending, Order, Payment, PaymentType, CascadeRebate, Rebate, Store, Vat>(value);
    return 0;
}
