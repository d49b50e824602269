// SPDX-License-Identifier: MIT
#pragma once
// Casts between the framework's generic references and the classes a
// controller or a bundle expects. The message names the type the value was
// declared as, the type expected and the real type, so that an assembly fault
// says where it happened: "Cast Error: TUIPackage to TConvertExecuteUIPackage,
// Real type: TPartUIPackage".

#include "UException.h"
#include "UObject.h"

#include <QObject>
#include <QString>

[[noreturn]] inline void RaiseUICastError(const QString& declared, const QString& expected, const QString& real)
{
    throw Exception(QStringLiteral("Cast Error: ") + declared + QStringLiteral(" to ") + expected
                    + QStringLiteral(", Real type: ") + real);
}

// T derives from TObject; a null value casts to null.
template <class T>
T* UICast(TObject* value, const QString& declared)
{
    if (!value)
        return nullptr;
    if (auto* typed = dynamic_cast<T*>(value))
        return typed;
    RaiseUICastError(declared, T::StaticClassName(), value->ClassName());
}

// T derives from QObject.
template <class T>
T* WidgetCast(QObject* value, const QString& declared)
{
    if (!value)
        return nullptr;
    if (auto* typed = qobject_cast<T*>(value))
        return typed;
    RaiseUICastError(declared, QLatin1String(T::staticMetaObject.className()),
                     QLatin1String(value->metaObject()->className()));
}
