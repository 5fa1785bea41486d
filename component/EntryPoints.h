/* The in-process entry points of the component library libbrevantor.so, in
 * a small C ABI: register and unregister the component in the user's
 * component registry, hand out the class factory of Brevantor.ShowForm, and
 * tell whether the library may be unloaded. Results are 0 for success (and,
 * for brevantor_can_unload_now, "yes"), 1 for "no", negative for failures. */
#ifndef BREVANTOR_ENTRYPOINTS_H
#define BREVANTOR_ENTRYPOINTS_H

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

typedef struct BrevantorObject BrevantorObject;

/* The class factory of one public class. */
typedef struct BrevantorClassFactory {
    /* Creates an instance, NULL on failure. Release it with release. */
    BrevantorObject* (*create_instance)(void);
    void (*release)(BrevantorObject* object);
    /* ShowForm.Tessiver: runs the import dialog and writes its result text
     * ("True", "False" or "") as UTF-8 with a terminating NUL into result.
     * BREVANTOR_E_BUFFER when size is too small, BREVANTOR_E_FAIL when the call
     * failed (the failure's description is then in result, as far as it fits). */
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
/* BREVANTOR_OK when no object is alive and no lock held, else BREVANTOR_FALSE. */
int brevantor_can_unload_now(void);

/* Where the component registry lives (UTF-8 path); for tests and tools. */
const char* brevantor_registry_path(void);

#ifdef __cplusplus
}
#endif

#endif /* BREVANTOR_ENTRYPOINTS_H */
