/*
 * Registers the resources once per process, however often it is called.
 */
#include "Resources.h"
#include <QtGlobal>
#include <QDir>

static void initOnce()
{
    // Q_INIT_RESOURCE has to be called from the global namespace, hence this separate plain
    // function.
    Q_INIT_RESOURCE(schema);
    Q_INIT_RESOURCE(resources);
}

void initDavrikResources()
{
    // A function-local static initialises only once, so initOnce() runs on the first call alone.
    static const bool done = (initOnce(), true);
    Q_UNUSED(done);
}
