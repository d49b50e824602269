// SPDX-License-Identifier: MIT
#include "UFormManager.h"

#include "UException.h"
#include "UMDIPager.h"
#include "USqlForm.h"

#include <QFileInfo>

void TMDIFormManager::ActivatePage(int index)
{
    FPager.Activate(index);
}

int TMDIFormManager::PageCount() const
{
    return FPager.Count();
}

void TMDIFormManager::CloseAll()
{
    FPager.CloseAll();
}

TConvertFormManager::TConvertFormManager(TMDIPager& pager) : TMDIFormManager(pager)
{
    // A page's line is dropped when the pager reports the page closing, so DescribeActivePage
    // never returns the line of a closed page.
    QObject::connect(&pager, &TMDIPager::ChildClosing, [this](QWidget* page) { FLines.remove(page); });
}

QString TConvertFormManager::KindOf(const QString& line)
{
    // The kind is the trimmed text before the first '='; "SqlFile = a.sql" gives "SqlFile".
    return line.section(QLatin1Char('='), 0, 0).trimmed();
}

bool TConvertFormManager::CanOpenPage(const QString& line) const
{
    // Needs an '=' and an opener registered under exactly that kind, with case counted.
    return line.contains(QLatin1Char('=')) && FOpeners.contains(KindOf(line));
}

void TConvertFormManager::OpenPage(const QString& line)
{
    if (!CanOpenPage(line))
        throw Exception(QStringLiteral("Unknown workspace line: ") + line);
    // The opener gets everything after the first '=', untrimmed; "TableData=select a=1" passes
    // "select a=1".
    FOpeners.value(KindOf(line))(line.section(QLatin1Char('='), 1));
}

QString TConvertFormManager::DescribeActivePage() const
{
    // Empty when the active page was never described or there is no active page.
    return FLines.value(Pager().ActiveChild());
}

void TConvertFormManager::AddOpener(const QString& kind, TOpener opener)
{
    // An opener for a kind that is already present replaces the old one.
    FOpeners.insert(kind, std::move(opener));
}

void TConvertFormManager::Describe(QWidget* page, const QString& kind, const QString& argument)
{
    // A null page is ignored, so a failed open records nothing. The line is written as
    // kind=argument, which OpenPage reads back, so a described page can be reopened from its line.
    if (page)
        FLines.insert(page, kind + QLatin1Char('=') + argument);
}

TDBConvertFormManager::TDBConvertFormManager(TMDIPager& pager, TDBObjectFactory& factory)
    : TConvertFormManager(pager), FFactory(factory)
{
    // The Query opener ignores its argument.
    AddOpener(QStringLiteral("Query"), [this](const QString&) { OpenQuery(); });
    AddOpener(QStringLiteral("SqlFile"), [this](const QString& file) { OpenSqlFile(file); });
    AddOpener(QStringLiteral("TableData"), [this](const QString& sql) { OpenTableData(sql); });
}

// The form is made inside the factory lambda, and the cast assumes the page returned is that form.
// Callers test for a null page before using it.
TSqlForm* TDBConvertFormManager::OpenSqlForm(const QString& caption)
{
    QWidget* page = Pager().OpenChild(
        [this] {
            auto form = std::make_unique<TSqlForm>();
            form->SetFactory(&FFactory);
            return std::unique_ptr<QWidget>(std::move(form));
        },
        caption);
    return static_cast<TSqlForm*>(page);
}

TSqlForm* TDBConvertFormManager::OpenQuery()
{
    // The caption is " Query", with the same leading space as the other captions.
    TSqlForm* form = OpenSqlForm(QString() + QStringLiteral(" Query"));
    Describe(form, QStringLiteral("Query"), QString());
    return form;
}

TSqlForm* TDBConvertFormManager::OpenSqlFile(const QString& fileName)
{
    TSqlForm* form = OpenSqlForm(QLatin1Char(' ') + QFileInfo(fileName).fileName());
    if (!form)
        return nullptr;
    Describe(form, QStringLiteral("SqlFile"), fileName);
    form->LoadFromFile(fileName);
    return form;
}

TSqlForm* TDBConvertFormManager::OpenTableData(const QString& statement)
{
    TSqlForm* form = OpenSqlForm(QLatin1Char(' ') + statement);
    if (!form)
        return nullptr;
    Describe(form, QStringLiteral("TableData"), statement);
    // The statement runs as soon as the page opens; the caption is the whole statement.
    form->SetSqlText(statement);
    form->RunSql();
    return form;
}
