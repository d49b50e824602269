// SPDX-License-Identifier: MIT
#pragma once
// Control bundles: each finds the controls of one part of the wizard on a page
// by their component names and keeps references to them. A missing name raises
// "Can not find 'name' in 'form'"; a control of another class raises the cast error.

#include "UObject.h"
#include "UUICast.h"

#include <QWidget>
#include <memory>
#include <vector>

class TUIPackage : public TObject {
    AMBERTIDE_CLASS(TUIPackage)
public:
    virtual void BindControls(QWidget* form) { FForm = form; }
    QWidget* Form() const { return FForm; }

    template <class T>
    static T* FindControl(QWidget* form, const QString& name)
    {
        QObject* found = form->objectName() == name ? form : form->findChild<QObject*>(name);
        if (!found)
            throw Exception(QStringLiteral("Can not find '") + name + QStringLiteral("' in '") + form->objectName()
                            + QLatin1Char('\''));
        return WidgetCast<T>(found, QStringLiteral("QObject"));
    }

private:
    QWidget* FForm = nullptr;
};

// The bundle of one part of a conversion; this plain class binds no control.
class TPartUIPackage : public TUIPackage {
    AMBERTIDE_CLASS(TPartUIPackage)
};

// The bundle of a source page; it knows which set the source belongs to.
class TSourceUIPackage : public TPartUIPackage {
    AMBERTIDE_CLASS(TSourceUIPackage)
public:
    QString ConvertTypeName = QStringLiteral("SetType1To1");
};

// The source part of an N-to-1 session: the set-choice page and the page of
// its first file (none when the source kind has no first-file page).
class TNItemSourceSetUIPackage : public TPartUIPackage {
    AMBERTIDE_CLASS(TNItemSourceSetUIPackage)
public:
    TNItemSourceSetUIPackage(std::unique_ptr<TUIPackage> choice, std::unique_ptr<TUIPackage> first)
        : FChoice(std::move(choice)), FFirst(std::move(first)) {}
    TUIPackage& Choice() const { return *FChoice; }
    TUIPackage* First() const { return FFirst.get(); }

private:
    std::unique_ptr<TUIPackage> FChoice;
    std::unique_ptr<TUIPackage> FFirst;
};

// The bundles of one conversion, one per part, each made by the wizard
// object factory for the convert type. The wizard binds each part to its page.
class TConvertUIPackage : public TUIPackage {
    AMBERTIDE_CLASS(TConvertUIPackage)
public:
    enum TPart { Source, Dest, ItemMap, FieldMap, Preview, RowsSelect, Execute, Misc, PartCount };

    void SetPart(TPart part, std::unique_ptr<TUIPackage> package) { FParts[part] = std::move(package); }
    TUIPackage& Part(TPart part) const { return *FParts[part]; }
    // Every part on one form.
    void BindControls(QWidget* form) override;

private:
    std::unique_ptr<TUIPackage> FParts[PartCount];
};
