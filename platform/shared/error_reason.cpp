/*
 * Maps an errno value to a Spanish phrase through one switch, where closely related causes share a
 * phrase. It reads only its argument, so a caller must save errno before another call can change
 * it.
 */
#include "platform/shared/error_reason.h"

#include <cerrno>

namespace platform {

std::string error_reason(int error_number) {
  switch (error_number) {
    case ENOENT: return "no existe la carpeta o el archivo";
    case ENOTDIR: return "una parte del camino no es una carpeta";
    case EACCES:
    case EPERM: return "no hay permiso";
    // A used-up quota reads the same as a full disk.
    case ENOSPC:
    case EDQUOT: return "el disco está lleno";
    case EROFS: return "el disco es de solo lectura";
    case EISDIR: return "es una carpeta, no un archivo";
    case ENAMETOOLONG: return "el nombre es demasiado largo";
    case ELOOP: return "demasiados enlaces simbólicos en el camino";
    case EEXIST: return "ya existe";
    case EMFILE:
    case ENFILE: return "hay demasiados archivos abiertos";
    case ENOMEM: return "no alcanza la memoria";
    case EFBIG: return "el archivo es demasiado grande";
    case EIO: return "error de lectura o escritura en el disco";
    case EBUSY:
    case ETXTBSY: return "el archivo está en uso";
    case EXDEV: return "no se puede mover entre discos distintos";
    case EPIPE: return "la salida se cerró";
    case EBADF: return "el archivo no está abierto";
    case EINVAL: return "el nombre o la operación no son válidos";
    // Zero lands here too; 110 gives "error del sistema número 110".
    default: return "error del sistema número " + std::to_string(error_number);
  }
}

}  // namespace platform
