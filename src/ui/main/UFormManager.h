// SPDX-License-Identifier: MIT
#pragma once
// The pages of the main window (its child windows) as a workspace sees them.
// TFormManager: open a page from a workspace line, activate, describe the
// active page, count, close all. TMDIFormManager runs the pages through the
// tab pager; TConvertFormManager keeps each page's workspace line and opens
// lines by their kind ("Kind=argument") from a registry of openers;
// TDBConvertFormManager adds the SQL windows over the target database.

#include <QHash>
#include <QString>
#include <functional>

class QWidget;
class TDBObjectFactory;
class TMDIPager;
class TSqlForm;

class TFormManager {
public:
    virtual ~TFormManager() = default;
    virtual void OpenPage(const QString& line) = 0;
    virtual void ActivatePage(int index) = 0;
    virtual QString DescribeActivePage() const = 0;
    virtual int PageCount() const = 0;
    virtual void CloseAll() = 0;
    // Whether OpenPage knows the line's kind of page.
    virtual bool CanOpenPage(const QString& line) const { return false; }
};

class TMDIFormManager : public TFormManager {
public:
    explicit TMDIFormManager(TMDIPager& pager) : FPager(pager) {}
    void OpenPage(const QString&) override {}
    void ActivatePage(int index) override;
    QString DescribeActivePage() const override { return QString(); }
    int PageCount() const override;
    void CloseAll() override;
    TMDIPager& Pager() const { return FPager; }

private:
    TMDIPager& FPager;
};

class TConvertFormManager : public TMDIFormManager {
public:
    using TOpener = std::function<void(const QString& argument)>;

    explicit TConvertFormManager(TMDIPager& pager);

    // Raises "Unknown workspace line: " + the line for a kind nobody opens.
    void OpenPage(const QString& line) override;
    QString DescribeActivePage() const override;
    bool CanOpenPage(const QString& line) const override;

protected:
    void AddOpener(const QString& kind, TOpener opener);
    // Records the line that reopens a page (kept until the page closes).
    void Describe(QWidget* page, const QString& kind, const QString& argument);

private:
    static QString KindOf(const QString& line);

    QHash<QString, TOpener> FOpeners;
    QHash<const QWidget*, QString> FLines;
};

class TDBConvertFormManager : public TConvertFormManager {
public:
    // Line kinds: "Query=" (an empty query), "SqlFile=" + path, "TableData=" + statement.
    TDBConvertFormManager(TMDIPager& pager, TDBObjectFactory& factory);

    // Tab " Query".
    TSqlForm* OpenQuery();
    // Tab " " + the file's name, with the file loaded.
    TSqlForm* OpenSqlFile(const QString& fileName);
    // Tab " " + the statement, loaded and run.
    TSqlForm* OpenTableData(const QString& statement);

private:
    TSqlForm* OpenSqlForm(const QString& caption);

    TDBObjectFactory& FFactory;
};
