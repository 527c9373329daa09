// A server's database: how it is named, what an unreachable one says, and the numbers its errors
// take (the file's for the same condition, 200000 with the SQLSTATE for the rest). The cases that
// need a server run in the pass over the test server.

#include "core/BaseDatos.h"
#include "core/ErrorVV.h"
#include "support/BaseTemporal.h"

#include <QSqlError>
#include <QTest>
#include <QUuid>

using namespace valvida;
using prueba::BaseTemporal;

namespace {

// The number and text of the error a call gives; "(ninguno)" when it gives none.
template <typename F> QString Error(F&& llamada)
{
    try {
        llamada();
    } catch (const ErrorVV& e) {
        return QString::number(e.numero()) + QLatin1Char(' ') + e.descripcion();
    }
    return QStringLiteral("(ninguno)");
}

} // namespace

class TestServidor : public QObject
{
    Q_OBJECT

  private slots:
    void direcciones_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("error");
        QTest::newRow("password") << "postgresql://ana:secreta@localhost/cavi"
                                  << "200000 La contraseña no va en la dirección de la base de datos: use "
                                     "PGPASSWORD o ~/.pgpass";
        QTest::newRow("password parameter")
            << "postgresql:///cavi?host=/tmp&password=secreta"
            << "200000 La contraseña no va en la dirección de la base de datos: use PGPASSWORD o ~/.pgpass";
        QTest::newRow("no base") << "postgresql://localhost/"
                                 << "200000 La dirección de la base de datos no es válida: postgresql://localhost/";
        QTest::newRow("other parameter")
            << "postgresql:///cavi?sslmode=disable"
            << "200000 La dirección de la base de datos no es válida: postgresql:///cavi?sslmode=disable";
        QTest::newRow("no server")
            << "postgresql:///cavi?host=/nonexistent/socket"
            << "200000 No se pudo conectar con el servidor /nonexistent/socket/cavi (connection to server on socket "
               "\"/nonexistent/socket/.s.PGSQL.5432\" failed: No such file or directory)";
        QTest::newRow("no server, port") << "postgresql://ana@/cavi?host=/nonexistent/socket"
                                         << "200000 No se pudo conectar con el servidor /nonexistent/socket/cavi "
                                            "(connection to server on socket \"/nonexistent/socket/.s.PGSQL.5432\" "
                                            "failed: No such file or directory)";
    }
    void direcciones()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, error);
        QVERIFY(EsServidor(ruta));
        const QString conexion = QUuid::createUuid().toString();
        QCOMPARE(Error([&] { AbreBaseDatos(ruta, conexion); }), error);
        QVERIFY(!QSqlDatabase::contains(conexion));
        // Creating gives the same refusal and makes nothing.
        QCOMPARE(Error([&] { CreaBaseDatos(ruta); }), error);
    }

    void lecturaDeSqlstate_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("error");
        QTest::newRow("repeated key") << "23505"
                                      << "101555 La fila viola una restricción de la tabla (texto)";
        QTest::newRow("lock") << "55P03"
                              << "100005 La base de datos está bloqueada por otro programa (texto)";
        QTest::newRow("deadlock") << "40P01"
                                  << "100005 La base de datos está bloqueada por otro programa (texto)";
        QTest::newRow("full disk") << "53100"
                                   << "100013 El disco está lleno (texto)";
        QTest::newRow("other") << "42P01"
                               << "200000 Error del servidor de base de datos 42P01 (texto)";
    }
    void lecturaDeSqlstate()
    {
        QFETCH(QString, estado);
        QFETCH(QString, error);
        const ErrorVV e = ErrorVV::deServidor(QSqlError(
            QStringLiteral("driver"), QStringLiteral("ERROR:  texto\nLINE 1: x"), QSqlError::StatementError, estado));
        QCOMPARE(QString::number(e.numero()) + QLatin1Char(' ') + e.descripcion(), error);
    }

    // A read as of one moment ends with nothing left open: the next write is a unit of its own.
    void instantaneaTermina()
    {
        BaseTemporal base;
        {
            Instantanea lectura(base.db());
            QCOMPARE(base.filas(QStringLiteral("select count(*) from C_Curva")), QStringList{"0"});
        }
        Transaccion escritura(base.db());
        Ejecuta(base.db(), QStringLiteral("insert into C_Curva values (1, 'Plana', null)"));
        escritura.confirma();
        QCOMPARE(base.filas(QStringLiteral("select count(*) from C_Curva")), QStringList{"1"});
    }

    // Real conditions on the test server give the readings above.
    void erroresDelServidor()
    {
        if (BaseTemporal::servidor().isEmpty())
            QSKIP("needs the test server (VALVIDA_PRUEBA_PG)");
        BaseTemporal base;
        QCOMPARE(
            Error([&] { Ejecuta(base.db(), QStringLiteral("insert into C_TipoSeguro values (1, 'Otra')")); }).left(78),
            QStringLiteral("101555 La fila viola una restricción de la tabla (duplicate key value violates"));
        QCOMPARE(
            Error([&] { Consulta(base.db(), QStringLiteral("select * from NoHay")); }),
            QStringLiteral("200000 Error del servidor de base de datos 42P01 (relation \"nohay\" does not exist)"));

        // Another user holds the writer lock: a write waits for it, then gives the locked box.
        const QString otro = QStringLiteral("otro-usuario");
        {
            Transaccion suya(AbreBaseDatos(base.ruta(), otro));
            QCOMPARE(
                Error([&] { Transaccion mia(base.db()); }).left(98),
                QStringLiteral("100005 La base de datos está bloqueada por otro programa (canceling statement due to "
                               "lock timeout)"));
            // The refused write left no transaction open behind it.
            QCOMPARE(base.filas(QStringLiteral("select count(*) from C_TipoSeguro")), QStringList{"4"});
        }
        CierraBaseDatos(otro);
        Transaccion ahora(base.db());
        ahora.confirma();
    }
};

QTEST_GUILESS_MAIN(TestServidor)
#include "TestServidor.moc"
