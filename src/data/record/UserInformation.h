#pragma once

#include "data/record/Builder.h"

#include <QString>

namespace data::record {

// The user's server account; the data file keeps at most one.
struct UserInformation
{
    QString Id;
    QString Name;
    QString EMail;
    QString Token;
};

class UserInformationBuilder : public Builder
{
public:
    explicit UserInformationBuilder(UserInformation* row)
        : m_row(row)
    {
    }

    void setId(const QString& value) { m_row->Id = value; }
    void setName(const QString& value) { m_row->Name = value; }
    void setEMail(const QString& value) { m_row->EMail = value; }
    void setToken(const QString& value) { m_row->Token = value; }

private:
    UserInformation* m_row;
};

} // namespace data::record
