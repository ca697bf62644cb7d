#pragma once
#include "Attachment.h"

namespace Firebird { class ITransaction; }

namespace fb {

class Transaction {
public:
    explicit Transaction(Attachment &att) : m_att(att) {}
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // read committed + record version + no wait, writing unless ReadOnly: a read-only
    // transaction refuses every write, DDL and procedure that writes, whatever the text.
    enum class Access { ReadWrite, ReadOnly };
    void start(Access access = Access::ReadWrite);
    void commitRetaining();
    void commit();
    void rollback();
    // Drops the handle of a transaction whose connection is gone (the server rolled it back).
    void abandon();
    bool isActive() const { return m_tr != nullptr; }
    Firebird::ITransaction *raw() const { return m_tr; }
    Attachment &attachment() const { return m_att; }

private:
    Attachment &m_att;
    Firebird::ITransaction *m_tr = nullptr;
};

}
