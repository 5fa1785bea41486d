/* The public header of the component library libbrevantor.so: everything a
 * host may call, in a small C ABI. Register and unregister the component in
 * the user's component registry, hand out the class factory of
 * Brevantor.ShowForm, tell whether the library may be unloaded, and attach
 * the embedded suite to a store (or detach it) for a host that brings no
 * suite of its own. Results are 0 for success (and, for
 * brevantor_can_unload_now, "yes"), 1 for "no", negative for failures. No
 * call lets an exception out: every failure is a result. */
#ifndef BREVANTOR_H
#define BREVANTOR_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    BREVANTOR_OK = 0,
    BREVANTOR_FALSE = 1,
    BREVANTOR_E_FAIL = -1,
    BREVANTOR_E_CLASSNOTAVAILABLE = -2,
    BREVANTOR_E_INVALIDARG = -3,
    BREVANTOR_E_BUFFER = -4
};

/* Sizes of the text buffers a host hands in. Tessiver answers "True",
 * "False" or "": BREVANTOR_RESULT_MIN_SIZE bytes hold the longest with its
 * NUL, and a smaller buffer is refused before anything else happens. A
 * message (a failure's description, the properties text) is cut to the
 * buffer at a character boundary; BREVANTOR_MESSAGE_SIZE bytes hold every
 * message of the component in full, short of one naming very long paths. */
#define BREVANTOR_RESULT_MIN_SIZE 6
#define BREVANTOR_MESSAGE_SIZE 1024

typedef struct BrevantorObject BrevantorObject;

/* The class factory of one public class. */
typedef struct BrevantorClassFactory {
    /* Creates an instance, NULL on failure. Release it with release. */
    BrevantorObject* (*create_instance)(void);
    void (*release)(BrevantorObject* object);
    /* ShowForm.Tessiver: runs the import dialog and writes its result text
     * ("True", "False" or "") as UTF-8 with a terminating NUL into result.
     * Call it on the host's user-interface thread; a host that is no Qt
     * program gets a Qt application for the span of the call (the
     * environment's QT_QPA_PLATFORM and DISPLAY choose where it shows).
     * Before any dialog opens: BREVANTOR_E_INVALIDARG for a NULL object or
     * result, BREVANTOR_E_BUFFER when size is below
     * BREVANTOR_RESULT_MIN_SIZE, and BREVANTOR_E_FAIL without a box when
     * there is no suite to work with (nothing attached by
     * brevantor_attach_store and no suite of the host's own), its store
     * cannot serve the dialog, or there is no display to show it on. A
     * failure's description is then in result (give BREVANTOR_MESSAGE_SIZE
     * bytes to have it whole). */
    int (*tessiver)(BrevantorObject* object, int32_t item_id, char* result, size_t size);
    /* Keeps the library loaded while a host holds the factory (lock 1 or 0). */
    void (*lock_server)(int lock);
} BrevantorClassFactory;

/* Writes the entry of Brevantor.ShowForm (class id, library path) into the
 * component registry under the user's configuration directory. */
int brevantor_register_server(void);
/* Removes that entry. */
int brevantor_unregister_server(void);
/* The factory of the class with the programmatic identifier prog_id
 * ("Brevantor.ShowForm") or its class id. */
int brevantor_get_class_object(const char* prog_id, const BrevantorClassFactory** factory);
/* BREVANTOR_OK when no object is alive, no lock held and no suite attached,
 * else BREVANTOR_FALSE. */
int brevantor_can_unload_now(void);

/* Where the component registry lives (UTF-8 path); for tests and tools. */
const char* brevantor_registry_path(void);

/* Attaches the embedded suite to the store at store_url, as the brevantor
 * command line names it: a path or "sqlite:PATH" for an SQLite file, or
 * "postgresql://user@host:port/dbname" (the password comes from the
 * PostgreSQL password file, never from the URL). The store must exist (made
 * by "brevantor suite init"): a missing store, or a database without the
 * suite's tables, is refused with BREVANTOR_E_FAIL and the message
 * "存储…不存在，请先运行 brevantor suite init" (the store's path in place
 * of …), and nothing is created. Logs this process on as user (NULL or ""
 * means the store's current user) and puts the
 * properties text that names store and user into the shared properties of
 * the process, where every server call of the component finds it. Replaces
 * an earlier attachment; a failure leaves that one in place.
 * props receives the properties text (UTF-8, NUL-terminated) unless it is
 * NULL: BREVANTOR_E_BUFFER when it did not fit (the suite is attached all
 * the same). BREVANTOR_E_INVALIDARG without a store_url; BREVANTOR_E_FAIL
 * when the store is refused, its message then in props as far as it fits. */
int brevantor_attach_store(const char* store_url, const char* user, char* props, size_t size);
/* Detaches the embedded suite: its classes leave the process's registry,
 * its stores are closed and the component lets go of the suite objects it
 * kept. BREVANTOR_FALSE when no suite was attached. */
int brevantor_detach_store(void);

#ifdef __cplusplus
}
#endif

#endif /* BREVANTOR_H */
